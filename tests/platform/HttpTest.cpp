/*
 * Drives the libcurl client against a local test server and checks what its callbacks receive and
 * when they run. Fetch turns the asynchronous Get into a plain call by pumping until the answer is
 * in, and most cases build on it; those about callback timing call Get and Pump themselves. The
 * fixture's cases run with both executors, so an expectation must hold for both or branch on
 * GetParam(). The last test makes its own server and client because it destroys the client while a
 * request is still open.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/BuildInfo.h"
#include "support/HttpTestServer.h"

namespace lf {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using test::HttpTestRoute;
using test::HttpTestServer;

// Only bounds a failing wait: how long an answer took is never asserted (that is for the
// benchmarks). A limit that must have ended a transfer is set well beyond this, so that only
// the limit under test can answer in time.
constexpr auto kFetchLimit = 5s;
// Sixty seconds against the five of kFetchLimit. It serves as a client timeout that must not fire
// and as a server delay that must not run out.
constexpr long kBeyondTheTest = 60'000;  // ms

struct Fetched {
  HttpResponse response;
};

// Every case runs twice: transfers on a worker thread, and, on an executor without threads, the
// same transfers driven by Pump alone.
class HttpTest : public ::testing::TestWithParam<bool> {
 protected:
  // Pumps like a frame loop until the answer comes.
  Fetched Fetch(const std::string& url, HttpOptions options = {}) {
    // Shared with the callback, so an answer delivered by a later Pump, after Fetch has given up
    // and returned, still writes to living memory.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    const auto start = SteadyClock::now();
    client.Get(url, options, [answer](HttpResponse response) { *answer = std::move(response); });
    while (!*answer && SteadyClock::now() - start < kFetchLimit) {
      client.Pump();
      std::this_thread::sleep_for(1ms);
    }
    // A non-fatal failure, since the fatal ASSERT macros cannot be used in a function that returns
    // a value. The caller then goes on with a default response.
    if (!*answer) ADD_FAILURE() << url << " never answered";
    return {answer->value_or(HttpResponse{})};
  }

  // The port of a socket that was listening a moment ago: nothing answers there now.
  static std::uint16_t ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the zeroed address is 0, which asks the kernel to choose a free one; getsockname
    // then reads back which it chose, in network byte order.
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
  }

  // Declared first so it outlives the client's transfers.
  HttpTestServer server;
  // Must stay above the client, which is built from this raw pointer. Members are destroyed in
  // reverse order, so the client is gone before its executor.
  std::unique_ptr<Executor> executor = GetParam() ? MakeThreadExecutor() : MakeInlineExecutor();
  CurlHttpClient client{executor.get()};
};

INSTANTIATE_TEST_SUITE_P(Executors, HttpTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Threads" : "NoThreads"; });

TEST_P(HttpTest, FetchesABodyAndIdentifiesItself) {
  const std::string json = R"({"levels":{"unlocked":12},"adverts":false})";
  server.Route("/config.json", {.headers = {{"Content-Type", "application/json"}}, .body = json});

  // The route is registered without a query, yet it serves this request; the server records the
  // path with the query still on it, which shows that the client sent it.
  const Fetched got = Fetch(server.Url("/config.json?v=3"));

  EXPECT_TRUE(got.response.ok) << got.response.error;
  EXPECT_EQ(got.response.status, 200);
  EXPECT_EQ(got.response.body, json);
  EXPECT_EQ(got.response.error, "");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/config.json?v=3");
  EXPECT_EQ(requests[0].Header("User-Agent"), std::string("Linefall/") + build::kVersion);
}

TEST_P(HttpTest, OnlyA2xxStatusIsSuccess) {
  server.Route("/empty", {.status = 204});
  server.Route("/broken", {.status = 500, .body = "oops"});
  // A redirect without a Location header leads nowhere, so the 301 itself becomes the final status
  // and counts as a failure.
  server.Route("/moved-nowhere", {.status = 301});
  struct Case {
    const char* path;
    bool ok;
    long status;
    const char* error;
  };
  // No route was made for "/unrouted"; the server's own 404 is what it tests.
  for (const Case& c : std::vector<Case>{{"/empty", true, 204, ""},
                                         {"/broken", false, 500, "HTTP status 500"},
                                         {"/unrouted", false, 404, "HTTP status 404"},
                                         {"/moved-nowhere", false, 301, "HTTP status 301"}}) {
    SCOPED_TRACE(c.path);
    const Fetched got = Fetch(server.Url(c.path));
    EXPECT_EQ(got.response.ok, c.ok);
    EXPECT_EQ(got.response.status, c.status);
    EXPECT_EQ(got.response.error, c.error);
  }
}

TEST_P(HttpTest, CapsTheBodyAtMaxBytes) {
  HttpOptions options;
  // 102400 bytes, the number that the error text below must show.
  options.maxBytes = 100 * 1024;
  struct Case {
    std::size_t bytes;
    bool contentLength;
    bool ok;
  };
  // The limit is inclusive: 102400 bytes pass and 102401 fail. Both sizes are sent with a
  // Content-Length, which announces the size beforehand, and without one, when the client can only
  // count what arrives.
  for (const Case& c : std::vector<Case>{{options.maxBytes, true, true},
                                         {options.maxBytes, false, true},
                                         {options.maxBytes + 1, true, false},
                                         {options.maxBytes + 1, false, false},
                                         {10 * options.maxBytes, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, Content-Length " << c.contentLength);
    server.Route("/big", {.body = std::string(c.bytes, 'x'), .contentLength = c.contentLength});
    const Fetched got = Fetch(server.Url("/big"), options);
    EXPECT_EQ(got.response.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(got.response.body.size(), c.bytes);
    } else {
      EXPECT_EQ(got.response.error, "response larger than 102400 bytes");
      // The part that arrived before the limit was passed is not handed over.
      EXPECT_EQ(got.response.body, "");
    }
  }
}

// The server keeps the connection open after sending, and the timeout lies beyond the test's
// patience, so only an abort ends these transfers.
TEST_P(HttpTest, AbandonsAnOversizedBodyAsSoonAsItShows) {
  // Announces 100,000,000 bytes but sends two, so the refusal has to come from the header and not
  // from counting.
  server.Route("/announced",
               {.headers = {{"Content-Length", "100000000"}}, .body = "{}", .holdOpen = true});
  // The opposite case: 1048576 bytes with no announced length, so only counting can show that the
  // limit is passed.
  server.Route("/endless",
               {.body = std::string(1024 * 1024, 'x'), .contentLength = false, .holdOpen = true});
  for (const char* path : {"/announced", "/endless"}) {
    SCOPED_TRACE(path);
    // maxBytes is not set here, so the 262144 in the error is the default limit of HttpOptions.
    const Fetched got = Fetch(server.Url(path), HttpOptions{.totalTimeoutMs = kBeyondTheTest});
    EXPECT_FALSE(got.response.ok);
    EXPECT_EQ(got.response.error, "response larger than 262144 bytes");
  }
}

TEST_P(HttpTest, GivesUpOnASlowOrSilentServerAtTheTotalTimeout) {
  server.Route("/slow", {.body = "late", .delayMs = kBeyondTheTest});
  server.Route("/trickling", {.body = "late", .trickleMs = 1000});
  server.Route("/prompt-enough", {.body = "in time"});
  server.Route("/stalled", {.stall = true});
  const HttpOptions options{.totalTimeoutMs = 500};

  // Goes first, with the same options as the late routes, to show that 500 ms is enough for a
  // normal answer. The failures below are then due to the server's slowness and not to a limit
  // that nothing could meet.
  const Fetched inTime = Fetch(server.Url("/prompt-enough"), options);
  EXPECT_TRUE(inTime.response.ok) << inTime.response.error;
  EXPECT_EQ(inTime.response.body, "in time");

  for (const char* path : {"/slow", "/trickling", "/stalled"}) {
    SCOPED_TRACE(path);
    const Fetched got = Fetch(server.Url(path), options);
    EXPECT_FALSE(got.response.ok);
    EXPECT_EQ(got.response.error, "timed out");
    EXPECT_EQ(got.response.body, "");
  }
}

TEST_P(HttpTest, GivesUpOnAConnectionNeverAcceptedAtTheConnectTimeout) {
  // A listener that never accepts, with its queue filled by one connection: Linux drops further
  // SYNs, so the next connect hangs.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  const int filler = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  // With a backlog of 0 Linux still queues one completed connection, and the filler takes that
  // place.
  ASSERT_EQ(listen(listener, 0), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&address), length), 0);

  // With a total timeout of 60 s, an answer within Fetch's 5 s can only come from the 200 ms
  // connect timeout.
  const Fetched got = Fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/",
                            HttpOptions{.connectTimeoutMs = 200, .totalTimeoutMs = kBeyondTheTest});
  EXPECT_FALSE(got.response.ok);
  EXPECT_EQ(got.response.error, "timed out");
  close(filler);
  // The listener has to stay open until the answer is in; closed earlier, its port would refuse
  // the connection at once instead of leaving it hanging.
  close(listener);
}

TEST_P(HttpTest, ReportsARefusedConnection) {
  const Fetched got = Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config.json");
  EXPECT_FALSE(got.response.ok);
  // No HTTP answer was received, so there is no status to report. The error only has to be
  // non-empty, as its wording is not fixed here.
  EXPECT_EQ(got.response.status, 0);
  EXPECT_NE(got.response.error, "");
}

TEST_P(HttpTest, RefusesEveryUrlButHttpAndHttpsWithoutTouchingTheNetwork) {
  const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.Port());
  // Covers an empty URL, a missing scheme, foreign schemes and "httpx", which a mere check for the
  // prefix "http" would let through. Apart from the empty and file URLs, they point at the running
  // test server, so a request sent by mistake could show up in Requests().
  for (const std::string& url : {std::string(), std::string("file:///etc/passwd"),
                                 "ftp://" + hostAndPort + "/x", "gopher://" + hostAndPort + "/x",
                                 hostAndPort + "/config.json", "httpx://" + hostAndPort + "/x"}) {
    SCOPED_TRACE(url);
    std::optional<HttpResponse> answer;
    client.Get(url, {}, [&answer](HttpResponse response) { answer = std::move(response); });
    // Even a refusal known at once waits for Pump, so a caller can rely on its callback not
    // running before Get has returned.
    EXPECT_FALSE(answer) << "called from inside Get";
    client.Pump();
    ASSERT_TRUE(answer) << "not answered by the next Pump";
    EXPECT_FALSE(answer->ok);
    EXPECT_NE(answer->error, "");
    EXPECT_EQ(answer->body, "");
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_P(HttpTest, FollowsAtMostThreeRedirectsAndOnlyToHttp) {
  server.Route("/ok", {.body = "landed"});
  // Each hop leads to the one below it and /hop1 to /ok. /hop3 thus takes three redirects (/hop2,
  // /hop1, /ok) and lands, while /hop4 would need a fourth and fails.
  for (int hop = 1; hop <= 4; ++hop) {
    const std::string next = hop == 1 ? "/ok" : "/hop" + std::to_string(hop - 1);
    server.Route("/hop" + std::to_string(hop), {.status = 302, .headers = {{"Location", next}}});
  }
  server.Route("/to-file", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
  // The target port has a listener, so a refused connection cannot be the reason for this failure.
  server.Route("/to-ftp",
               {.status = 301,
                .headers = {{"Location", "ftp://127.0.0.1:" + std::to_string(server.Port())}}});
  struct Case {
    const char* path;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{{"/hop1", true},
                                         {"/hop3", true},
                                         {"/hop4", false},
                                         {"/to-file", false},
                                         {"/to-ftp", false}}) {
    SCOPED_TRACE(c.path);
    const Fetched got = Fetch(server.Url(c.path));
    EXPECT_EQ(got.response.ok, c.ok) << got.response.error;
    EXPECT_EQ(got.response.body, c.ok ? "landed" : "");
    EXPECT_EQ(got.response.error.empty(), c.ok);
  }
}

TEST_P(HttpTest, RunsCallbacksOnlyFromPumpOnItsThreadInCompletionOrder) {
  server.Route("/slow", {.body = "slow", .delayMs = 200});
  server.Route("/fast", {.body = "fast"});
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> order;
  auto record = [&](HttpResponse response) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    order.push_back(response.body);
  };
  // Asked for first but answered 200 ms late, so the order of completion differs from the order of
  // the requests.
  client.Get(server.Url("/slow"), {}, record);
  client.Get(server.Url("/fast"), {}, [&](HttpResponse response) {
    record(std::move(response));
    // A callback may start the next request.
    client.Get(server.Url("/fast"), {}, [&](HttpResponse again) { record(std::move(again)); });
  });

  // Twice the delay of /slow: with threads, both transfers are finished by now and their answers
  // are waiting for a Pump.
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(order.empty()) << "a callback ran without Pump";
  // Without threads nothing goes out before Pump, and the slow answer then comes last.
  const bool threads = GetParam();
  EXPECT_EQ(server.Requests().size(), threads ? 2u : 0u);

  const auto start = SteadyClock::now();
  while (order.size() < 3 && SteadyClock::now() - start < kFetchLimit) {
    client.Pump();
    std::this_thread::sleep_for(1ms);
  }
  // With threads, fast and slow were both waiting before the first Pump, and the follow-up was
  // sent only from fast's callback, so it comes last. Without threads, both transfers start with
  // the first Pump, and the 200 ms of /slow leave time for fast and its follow-up to finish first.
  EXPECT_EQ(order, threads ? (std::vector<std::string>{"fast", "slow", "fast"})
                           : (std::vector<std::string>{"fast", "fast", "slow"}));
}

TEST(HttpClientLifetime, DestroyingTheClientAbandonsItsRequestsPromptly) {
  HttpTestServer server;
  server.Route("/stalled", {.stall = true});
  server.Route("/fast", {.body = "fast"});
  bool called = false;
  auto client = std::make_unique<CurlHttpClient>();
  client->Get(server.Url("/fast"), {}, [&called](HttpResponse) { called = true; });
  client->Get(server.Url("/stalled"), {}, [&called](HttpResponse) { called = true; });
  const auto sent = SteadyClock::now();
  // Waits until the server has seen both requests, so that the client is destroyed with a transfer
  // really under way and not before it was sent.
  while (server.Requests().size() < 2 && SteadyClock::now() - sent < kFetchLimit) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(server.Requests().size(), 2u);
  std::this_thread::sleep_for(50ms);  // lets /fast finish and wait, unpumped

  // The server holds /stalled for as long as the client is there: the client's end cannot wait
  // for it. Should it wait, stopping the server releases it, and the test fails.
  std::promise<void> destroyed;
  std::future<void> done = destroyed.get_future();
  // The client is destroyed on a second thread so that the wait can be given a limit; on the
  // test's own thread a hang would block the test for good.
  std::thread destroyer([&] {
    client.reset();
    destroyed.set_value();
  });
  const bool promptly = done.wait_for(kFetchLimit) == std::future_status::ready;
  if (!promptly) server.Stop();
  // Joined before `called` is read and before the locals that the thread refers to go out of
  // scope.
  destroyer.join();
  EXPECT_TRUE(promptly) << "destroying the client waited for its stalled request";
  // Neither the finished answer that was never pumped nor the abandoned one may reach its callback
  // while the client is being destroyed.
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace lf
