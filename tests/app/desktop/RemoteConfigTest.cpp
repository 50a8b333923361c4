// The desktop remote configuration against a real HTTP server on 127.0.0.1, in a frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopCloudServices.h"
#include "platform/log/Log.h"
#include "platform/sdk/PlatformServices.h"
#include "support/HttpTestServer.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

using namespace std::chrono_literals;
using WallClock = std::chrono::steady_clock;
using test::HttpTestRoute;

// Limits both the connection and the whole transfer, so a server that stalls fails the fetch after
// about 1 s, well inside the 5 s that Await allows.
constexpr long kTimeoutMs = 1000;
// Only bounds a failing wait: how long a fetch took is never asserted.
constexpr auto kPatience = 5s;

const nlohmann::json kMoreGames = {{"games_link", "https://example.org/more"}, {"isActive", true}};
const std::string kUpdateData =
    R"({"gameVersion":"7","link":"https://example.org/app","shouldUpdate":true})";

// The two members take different forms on purpose: update goes in as a string, so its own JSON is
// escaped text, while more may be a nested object. GetValue has to return both as text.
std::string Document(const std::string& update, const nlohmann::json& more) {
  return nlohmann::json{{"update_data", update}, {"more_games", more}}.dump();
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() {
    DesktopCloudOptions options{.dataDir = engine.dataDir(),
                                .http = engine.engine().services().http.get()};
    options.request.connectTimeoutMs = kTimeoutMs;
    options.request.totalTimeoutMs = kTimeoutMs;
    auto owned = std::make_unique<DesktopCloudServices>(options);
    // Taken before the move below, which leaves owned empty.
    cloud = owned.get();
    engine.engine().services().cloud = std::move(owned);
    server.Route("/good", {.body = Document(kUpdateData, kMoreGames)});
  }

  // An empty path clears the setting instead of giving the server's root, which is how a test runs
  // without an address.
  void Address(const std::string& path) {
    engine.engine().settings().Set("remoteConfigUrl", path.empty() ? "" : server.Url(path));
  }

  // Runs frames until the task has ended.
  void Await(const Task<bool>& task) {
    // The task only advances while frames run, so waiting means driving the engine. The short
    // sleep leaves the server's side time to answer between frames.
    const auto start = WallClock::now();
    while (!task.IsCompleted() && WallClock::now() - start < kPatience) {
      engine.Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    // Fatal assertions need a function returning void, so Await returns nothing and Fetch hands
    // the task back itself.
    ASSERT_TRUE(task.IsCompleted()) << "the fetch never ended";
  }

  // The zero expiration rules out a cached answer, so the server is asked even right after a
  // successful fetch.
  Task<bool> Fetch(const std::string& path) {
    Address(path);
    Task<bool> task = cloud->FetchAsync(0s);
    Await(task);
    return task;
  }

  // Activation needs no frame to complete. The result is true only if the activated values
  // changed, so false is also the normal answer when nothing new was fetched.
  bool Activate() {
    Task<bool> task = cloud->ActivateAsync();
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }

  // Declared first so that it outlives the client's transfers.
  test::HttpTestServer server;
  test::TestEngine engine;
  // Borrowed: the engine's services own the object, so a test that replaces the service must point
  // this at the new one.
  DesktopCloudServices* cloud = nullptr;
};

TEST_F(RemoteConfigTest, GoodRecordsAreReadAfterActivation) {
  // Pending is also the status before the first fetch, not only while one is running.
  EXPECT_EQ(cloud->Info().lastFetchStatus, LastFetchStatus::Pending);
  const auto before = std::chrono::system_clock::now();
  Address("/good");
  Task<bool> task = cloud->FetchAsync(0s);
  bool continuedOnMainThread = false;
  const auto mainThread = std::this_thread::get_id();
  task.ContinueWithOnMainThread(
      [&](const Task<bool>&) { continuedOnMainThread = std::this_thread::get_id() == mainThread; });
  EXPECT_EQ(cloud->Info().lastFetchStatus, LastFetchStatus::Pending);
  Await(task);

  EXPECT_FALSE(task.IsFaulted()) << task.Error();
  EXPECT_EQ(cloud->Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_GE(cloud->Info().fetchTime, before);
  EXPECT_LE(cloud->Info().fetchTime, std::chrono::system_clock::now());
  EXPECT_EQ(cloud->GetValue("update_data"), "") << "nothing is read before activation";

  EXPECT_TRUE(Activate());
  EXPECT_EQ(cloud->GetValue("update_data"), kUpdateData);
  // The dump is compact and has its keys in sorted order, so the comparison does not depend on how
  // the server's text was laid out.
  EXPECT_EQ(cloud->GetValue("more_games"), kMoreGames.dump()) << "an object gives its JSON text";
  EXPECT_EQ(cloud->GetValue("something_else"), "");
  EXPECT_FALSE(Activate()) << "activating the same values again changes nothing";

  // Await stops as soon as the task is completed; one more frame gives the continuation its turn.
  engine.Frames(1);
  EXPECT_TRUE(continuedOnMainThread);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
}

struct BadAnswer {
  // Also the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  HttpTestRoute route;
  bool held = false;  // the server holds on to the answer for a while
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadAnswer; without it a failure would print the parameter as raw bytes.
void PrintTo(const BadAnswer& c, std::ostream* out) { *out << c.name; }

// WithParamInterface is added by itself because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class RemoteConfigFailureTest : public RemoteConfigTest,
                                public ::testing::WithParamInterface<BadAnswer> {};

// Every bad answer fails the fetch and leaves what was fetched and activated before; as in a
// window, frames run on while the server holds its answer.
TEST_P(RemoteConfigFailureTest, FailsAndKeepsTheActivatedValues) {
  ASSERT_FALSE(Fetch("/good").IsFaulted());
  ASSERT_TRUE(Activate());
  // The time of the good fetch, which a failed one must not move.
  const auto goodTime = cloud->Info().fetchTime;
  server.Route("/bad", GetParam().route);
  // With settling on, a headless frame would wait for the answer, and the check on held answers
  // below could not pass.
  engine.engine().services().settleNetwork = false;
  // Leaves only lines from the fetch below for the search at the end.
  Log::Clear();

  Address("/bad");
  Task<bool> task = cloud->FetchAsync(0s);
  // Only held answers are checked here; the others may rightly have arrived within three frames.
  if (GetParam().held) {
    engine.Frames(3);
    EXPECT_FALSE(task.IsCompleted()) << "a frame waited for the answer";
  }
  Await(task);

  EXPECT_TRUE(task.IsFaulted());
  EXPECT_FALSE(task.Error().empty());
  EXPECT_EQ(cloud->Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(cloud->Info().fetchTime, goodTime);
  EXPECT_FALSE(Activate()) << "a failed fetch leaves nothing new to activate";
  EXPECT_EQ(cloud->GetValue("update_data"), kUpdateData);
  EXPECT_EQ(cloud->GetValue("more_games"), kMoreGames.dump());
  const auto lines = Log::Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line == "Remote configuration fetch failed: " + task.Error();
  }));
}

// Several answers are well formed and bad in one respect. ServerError sends a readable document
// under status 500, NestedTooDeep closes all of its 200 arrays, and AMemberNamedTwice repeats
// update_data with the same value, which a parser keeping the last one would let through.
// RedirectLoop points /bad at itself. SlowerThanTheTimeout would answer after 60 s, but the 1 s
// limit ends the fetch first.
INSTANTIATE_TEST_SUITE_P(
    BadAnswers, RemoteConfigFailureTest,
    ::testing::Values(
        BadAnswer{"MalformedJson", {.body = R"({"update_data": "{}", "more_games": )"}},
        BadAnswer{"NotAnObject", {.body = R"(["update_data", "more_games"])"}},
        BadAnswer{"MissingMember", {.body = R"({"update_data": "{}"})"}},
        BadAnswer{"MemberOfTheWrongType", {.body = R"({"update_data": 7, "more_games": "{}"})"}},
        // Deeper than any record is written: refused before anything walks it.
        BadAnswer{"NestedTooDeep",
                  {.body = R"({"update_data": "{}", "more_games": )" + std::string(200, '[') +
                           std::string(200, ']') + "}"}},
        BadAnswer{"Oversized",
                  {.body = nlohmann::json{{"update_data", "{}"},
                                          {"more_games", "{}"},
                                          {"padding", std::string(70 * 1024, 'x')}}
                               .dump()}},
        BadAnswer{"SlowerThanTheTimeout",
                  {.body = Document(kUpdateData, kMoreGames), .delayMs = 60'000},
                  true},
        BadAnswer{
            "Trickling", {.body = Document(kUpdateData, kMoreGames), .trickleMs = 1000}, true},
        BadAnswer{"NeverAnswers", {.stall = true}, true},
        BadAnswer{"ServerError", {.status = 500, .body = Document("{}", "{}")}},
        BadAnswer{"RedirectLoop", {.status = 302, .headers = {{"Location", "/bad"}}}},
        BadAnswer{"RedirectToAFile",
                  {.status = 301, .headers = {{"Location", "file:///etc/passwd"}}}},
        BadAnswer{"NumberTooLargeForADouble",
                  {.body = R"({"update_data": "{}", "more_games": -1e400})"}},
        BadAnswer{"AMemberNamedTwice",
                  {.body = R"({"update_data": "{}", "more_games": "{}", "update_data": "{}"})"}}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return info.param.name; });

// No frame is run and no request reaches the server: the task is already faulted when FetchAsync
// returns.
TEST_F(RemoteConfigTest, WithoutAnAddressTheFetchHasFailedAtOnce) {
  Address("");
  Task<bool> task = cloud->FetchAsync(0s);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(cloud->Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RemoteConfigTest, AFetchNeverHoldsUpAFrame) {
  // As in a window: only headless runs wait for answers, to repeat frame for frame. The answer
  // is held until the frames have run, so nothing here depends on how long they take.
  engine.engine().services().settleNetwork = false;
  server.Route("/held", {.body = Document(kUpdateData, kMoreGames), .held = true});
  // The request limits keep their defaults here, so the fixture's 1 s cannot end the fetch while
  // the answer is held.
  DesktopCloudOptions options{.dataDir = engine.dataDir(),
                              .http = engine.engine().services().http.get()};
  auto patient = std::make_unique<DesktopCloudServices>(options);
  cloud = patient.get();
  engine.engine().services().cloud = std::move(patient);
  Address("/held");
  Task<bool> task = cloud->FetchAsync(0s);
  EXPECT_FALSE(task.IsCompleted()) << "the call waited for the answer";
  engine.Frames(10);
  EXPECT_FALSE(task.IsCompleted()) << "a frame waited for the answer";

  server.Release();
  Await(task);
  EXPECT_FALSE(task.IsFaulted()) << task.Error();
}

// settleNetwork stays as the fixture left it, so a single frame is enough where the test above
// needs Await.
TEST_F(RemoteConfigTest, AHeadlessRunTakesTheAnswerInTheNextFrame) {
  Address("/good");
  Task<bool> task = cloud->FetchAsync(0s);
  engine.Frames(1);
  EXPECT_TRUE(task.IsCompleted()) << "whatever the network's latency";
  EXPECT_FALSE(task.IsFaulted());
}

// The request count shows where each answer came from: it stays at 1 when an hour-old fetch is
// acceptable, and the two zero-expiration calls raise it to 2, not 3.
TEST_F(RemoteConfigTest, OnlyACacheExpirationAboveZeroServesTheLastFetch) {
  ASSERT_FALSE(Fetch("/good").IsFaulted());

  Task<bool> cached = cloud->FetchAsync(1h);
  EXPECT_TRUE(cached.IsCompleted());
  EXPECT_FALSE(cached.IsFaulted());
  EXPECT_EQ(server.Requests().size(), 1u);

  // Two fetches asked together share one request.
  Task<bool> first = cloud->FetchAsync(0s);
  Task<bool> second = cloud->FetchAsync(0s);
  // Waiting on the second task alone is enough, since the shared answer must complete the first
  // one as well.
  Await(second);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace
}  // namespace lf
