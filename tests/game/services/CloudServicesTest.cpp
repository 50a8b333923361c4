// Analytics events and push messaging over the cloud services: the desktop provider, and a small
// provider whose dependency check the test answers.
#include "game/services/CloudServicesInit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopCloudServices.h"
#include "game/gameplay/BallScript.h"
#include "game/services/AnalyticsDetail.h"
#include "game/services/ServiceTesting.h"
#include "platform/sdk/PlatformServices.h"
#include "support/GameSession.h"
#include "support/RunGame.h"

namespace linefall {
namespace {

using namespace std::chrono_literals;
using lf::DependencyStatus;
using lf::test::GameSession;
using test::CountLines;
using test::HasLine;
using test::LinesSince;

constexpr const char* kInitialised = "Cloud services initialised";
// Only the start of the line: the parameter table at the end adds the status name, or the message
// the failed check carried, to get the full line it expects.
constexpr const char* kUnresolved = "Could not resolve all cloud services dependencies: ";

// Reads the provider's file back, one JSON object per line, and returns the event names in file
// order. A malformed line makes parse throw and a record without "event" makes at() throw. A
// missing file gives an empty list, which then fails the caller's comparison. The time is checked
// for presence, not for its value.
std::vector<std::string> AnalyticsFile(const std::filesystem::path& dataDir) {
  std::vector<std::string> events;
  std::ifstream in(dataDir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto record = nlohmann::json::parse(line);
    EXPECT_TRUE(record.contains("time"));
    events.push_back(record.at("event"));
  }
  return events;
}

TEST(Analytics, WinAndPlayGameReachTheDesktopProviderEveryTime) {
  GameSession game("GamePlay");
  game.Frames(2);
  lf::test::Service<AnalyticsDetail>().RegiterAnalyticsEvent("play_game");
  lf::test::Service<BallScript>().WinPanelOpen();
  lf::test::Service<AnalyticsDetail>().RegiterAnalyticsEvent("play_game");
  lf::test::Service<BallScript>().WinPanelOpen();
  // Each WinPanelOpen call accounts for one "win", so two rounds must give four names in this
  // order; dropping repeats would leave two.
  const std::vector<std::string> expected = {"play_game", "win", "play_game", "win"};

  // The cast to a reference throws std::bad_cast if the session runs with another provider, so
  // there is no null pointer to test for.
  auto& cloud = dynamic_cast<lf::DesktopCloudServices&>(*game.engine().services().cloud);
  EXPECT_EQ(cloud.Events(), expected) << "handed over at once, a level won before included";
  // The file is read while the game still runs, so the records have to be on disk by now, not just
  // once the provider is closed.
  EXPECT_EQ(AnalyticsFile(game.dataDir()), expected);

  const auto dump = game.dataDir() / "dump.json";
  ASSERT_EQ(game.Play("at 0 dump " + dump.string()), "");
  // The null default turns a dump without "analytics" into a failed comparison instead of an
  // exception.
  EXPECT_EQ(lf::test::ReadJson(dump).value("analytics", nlohmann::json()),
            nlohmann::json(expected));
}

TEST(Messaging, TheTokenIsNeverLoggedAndAMessageWritesExactlyTwoLines) {
  GameSession game("Home");
  ASSERT_TRUE(test::RunUntil(game, [] { return HasLine(kInitialised); }))
      << "the dependency check ends on a worker thread";
  EXPECT_EQ(lf::test::Service<CloudServicesInit>().app(), "[DEFAULT]");
  EXPECT_EQ(CountLines("Received a registration token"), 1u);

  std::string token;
  std::ifstream(game.dataDir() / "messaging_token") >> token;
  // A missing or empty file stops the test here. It has to, since an empty string is found at
  // position 0 of any line and the loop below would then fail for each line in the log.
  ASSERT_FALSE(token.empty());
  for (const auto& line : lf::Log::Lines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }

  game.Run(0.5);  // clear of the connectivity check's line
  // Taken just before the message, so the comparison below covers the whole stretch of log after
  // it: an extra line fails as well as a missing one.
  const std::size_t before = lf::Log::Count();
  ASSERT_EQ(game.Play("at 0 message 1234567890 0:1700000000%abc"), "");
  game.Frames(1);
  EXPECT_EQ(LinesSince(before), (std::vector<std::string>{"Received a new message from: 1234567890",
                                                          "Message ID: 0:1700000000%abc"}));
}

// Answers its dependency check when the test says; records events.
class ScriptedCloud final : public lf::CloudServices {
 public:
  // Handed out as a copy while still pending. Completing or failing this member later has to reach
  // the caller's copy, which is how the test decides when and how the check ends.
  lf::Task<DependencyStatus> dependencies;
  std::vector<std::string> events;

  lf::Task<DependencyStatus> CheckAndFixDependenciesAsync() override { return dependencies; }
  std::string DefaultApp() override { return "scripted-app"; }
  void LogEvent(const std::string& name) override { events.push_back(name); }
  // The task has already failed when it is returned, so a caller gets the failure without a wait.
  lf::Task<bool> FetchAsync(std::chrono::seconds) override {
    lf::Task<bool> task;
    task.Fail("no remote configuration here");
    return task;
  }
  lf::ConfigInfo Info() override { return {lf::LastFetchStatus::Failure, {}}; }
  lf::Task<bool> ActivateAsync() override { return lf::Task<bool>::Completed(false); }
  std::string GetValue(const std::string&) override { return {}; }
  void OnTokenReceived(std::function<void(const std::string&)>) override {}
  void OnMessageReceived(std::function<void(const lf::PushMessage&)>) override {}
};

struct CheckCase {
  const char* name;
  std::optional<DependencyStatus> status;  // none: the check itself fails
  std::string line;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class DependencyCheckTest : public ::testing::TestWithParam<CheckCase> {};

// Events go ahead of the check and whatever it finds; only "available" sets the application.
TEST_P(DependencyCheckTest, EventsAreHandedOverWhateverTheCheckFinds) {
  const CheckCase& c = GetParam();
  ScriptedCloud* cloud = nullptr;
  GameSession game("Home", lf::test::TestEngineOptions{}, [&cloud](lf::Engine& engine) {
    auto owned = std::make_unique<ScriptedCloud>();
    // Borrowed: the engine's services own the provider after the move below, so the pointer is
    // good only while they keep it.
    cloud = owned.get();
    engine.services().cloud = std::move(owned);
  });
  game.Frames(1);
  lf::test::Service<AnalyticsDetail>().RegiterAnalyticsEvent("play_game");

  // The SDK ends its check on a thread of its own.
  std::thread([&] {
    // The join() below waits for this thread, so the result is in before the next frame and the
    // outcome does not hang on thread timing.
    if (c.status) {
      cloud->dependencies.Complete(*c.status);
    } else {
      cloud->dependencies.Fail("the check could not run");
    }
  }).join();
  // Gives the game thread a frame to act on the result before the log and app() are read.
  game.Frames(1);
  lf::test::Service<AnalyticsDetail>().RegiterAnalyticsEvent("win");

  EXPECT_EQ(cloud->events, (std::vector<std::string>{"play_game", "win"}));
  EXPECT_EQ(CountLines(c.line), 1u);
  // An empty optional compares unequal to any status, so the failed check counts as not available
  // without a branch of its own.
  const bool available = c.status == DependencyStatus::Available;
  EXPECT_EQ(CountLines(kInitialised), available ? 1u : 0u);
  EXPECT_EQ(lf::test::Service<CloudServicesInit>().app(), available ? "scripted-app" : "");
}

// The last argument makes each case's name the suffix of its test, so names must be unique and
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Checks, DependencyCheckTest,
    ::testing::Values(CheckCase{"Available", DependencyStatus::Available, kInitialised},
                      CheckCase{"Missing", DependencyStatus::UnavailableMissing,
                                std::string(kUnresolved) + "UnavailableMissing"},
                      CheckCase{"UpdateRequired", DependencyStatus::UnavailableUpdaterequired,
                                std::string(kUnresolved) + "UnavailableUpdaterequired"},
                      CheckCase{"CheckFailed", std::nullopt,
                                std::string(kUnresolved) + "the check could not run"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

}  // namespace
}  // namespace linefall
