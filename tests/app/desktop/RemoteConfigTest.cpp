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

constexpr long kTimeoutMs = 400;
constexpr auto kPatience = 5s;

const nlohmann::json kMoreGames = {{"games_link", "https://example.org/more"}, {"isActive", true}};
const std::string kUpdateData =
    R"({"gameVersion":"7","link":"https://example.org/app","shouldUpdate":true})";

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
    cloud = owned.get();
    engine.engine().services().cloud = std::move(owned);
    server.Route("/good", {.body = Document(kUpdateData, kMoreGames)});
  }

  void Address(const std::string& path) {
    engine.engine().settings().Set("remoteConfigUrl", path.empty() ? "" : server.Url(path));
  }

  // Runs frames until the task has ended; the longest frame is kept.
  void Await(const Task<bool>& task) {
    const auto start = WallClock::now();
    while (!task.IsCompleted() && WallClock::now() - start < kPatience) {
      const auto frameStart = WallClock::now();
      engine.Frames(1);
      longestFrame = std::max(longestFrame, WallClock::now() - frameStart);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(task.IsCompleted()) << "the fetch never ended";
  }

  Task<bool> Fetch(const std::string& path) {
    Address(path);
    Task<bool> task = cloud->FetchAsync(0s);
    Await(task);
    return task;
  }

  bool Activate() {
    Task<bool> task = cloud->ActivateAsync();
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }

  // Declared first so that it outlives the client's transfers.
  test::HttpTestServer server;
  test::TestEngine engine;
  DesktopCloudServices* cloud = nullptr;
  WallClock::duration longestFrame{};
};

TEST_F(RemoteConfigTest, GoodRecordsAreReadAfterActivation) {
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
  EXPECT_EQ(cloud->GetValue("more_games"), kMoreGames.dump()) << "an object gives its JSON text";
  EXPECT_EQ(cloud->GetValue("something_else"), "");
  EXPECT_FALSE(Activate()) << "activating the same values again changes nothing";

  engine.Frames(1);
  EXPECT_TRUE(continuedOnMainThread);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
}

struct BadAnswer {
  const char* name;
  HttpTestRoute route;
};

void PrintTo(const BadAnswer& c, std::ostream* out) { *out << c.name; }

class RemoteConfigFailureTest : public RemoteConfigTest,
                                public ::testing::WithParamInterface<BadAnswer> {};

// Every bad answer fails the fetch, quickly, and leaves what was fetched and activated before.
TEST_P(RemoteConfigFailureTest, FailsAndKeepsTheActivatedValues) {
  ASSERT_FALSE(Fetch("/good").IsFaulted());
  ASSERT_TRUE(Activate());
  const auto goodTime = cloud->Info().fetchTime;
  server.Route("/bad", GetParam().route);
  Log::Clear();

  const auto start = WallClock::now();
  Task<bool> task = Fetch("/bad");
  const auto took = WallClock::now() - start;

  EXPECT_TRUE(task.IsFaulted());
  EXPECT_FALSE(task.Error().empty());
  EXPECT_EQ(cloud->Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(cloud->Info().fetchTime, goodTime);
  EXPECT_LT(took, 3s);
  EXPECT_FALSE(Activate()) << "a failed fetch leaves nothing new to activate";
  EXPECT_EQ(cloud->GetValue("update_data"), kUpdateData);
  EXPECT_EQ(cloud->GetValue("more_games"), kMoreGames.dump());
  const auto lines = Log::Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line == "Remote configuration fetch failed: " + task.Error();
  }));
}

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
                  {.body = Document(kUpdateData, kMoreGames), .delayMs = 2500}},
        BadAnswer{"NeverAnswers", {.stall = true}},
        BadAnswer{"ServerError", {.status = 500, .body = Document("{}", "{}")}}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return info.param.name; });

TEST_F(RemoteConfigTest, WithoutAnAddressTheFetchHasFailedAtOnce) {
  Address("");
  Task<bool> task = cloud->FetchAsync(0s);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(cloud->Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RemoteConfigTest, AFetchNeverHoldsUpAFrame) {
  // As in a window: only headless runs wait for answers, to repeat frame for frame.
  engine.engine().services().settleNetwork = false;
  server.Route("/stall", {.stall = true});
  Address("/stall");
  const auto start = WallClock::now();
  Task<bool> task = cloud->FetchAsync(0s);
  const auto call = WallClock::now() - start;
  Await(task);

  using std::chrono::microseconds;
  RecordProperty("fetchCallMicroseconds",
                 static_cast<int>(std::chrono::duration_cast<microseconds>(call).count()));
  RecordProperty("longestFrameMicroseconds",
                 static_cast<int>(std::chrono::duration_cast<microseconds>(longestFrame).count()));
  EXPECT_LT(call, 50ms);
  EXPECT_LT(longestFrame, 100ms) << "the request runs off the main thread";
  EXPECT_TRUE(task.IsFaulted());
}

TEST_F(RemoteConfigTest, AHeadlessRunTakesTheAnswerInTheNextFrame) {
  Address("/good");
  Task<bool> task = cloud->FetchAsync(0s);
  engine.Frames(1);
  EXPECT_TRUE(task.IsCompleted()) << "whatever the network's latency";
  EXPECT_FALSE(task.IsFaulted());
}

TEST_F(RemoteConfigTest, OnlyACacheExpirationAboveZeroServesTheLastFetch) {
  ASSERT_FALSE(Fetch("/good").IsFaulted());

  Task<bool> cached = cloud->FetchAsync(1h);
  EXPECT_TRUE(cached.IsCompleted());
  EXPECT_FALSE(cached.IsFaulted());
  EXPECT_EQ(server.Requests().size(), 1u);

  // Two fetches asked together share one request.
  Task<bool> first = cloud->FetchAsync(0s);
  Task<bool> second = cloud->FetchAsync(0s);
  Await(second);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace
}  // namespace lf
