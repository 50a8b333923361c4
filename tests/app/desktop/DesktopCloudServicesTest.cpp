// Analytics, messaging and the dependency check of the desktop cloud services.
#include "app/desktop/DesktopCloudServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

using namespace std::chrono_literals;

// Converts a stamp of the form YYYY-MM-DDThh:mm:ss.mmmZ to a time point. strptime fills the whole
// seconds, timegm reads them as UTC where mktime would apply the local zone, and characters 20 to
// 22 supply the milliseconds. The text must already have this shape: substr throws on one that is
// too short, and stoi on one without digits there.
std::chrono::system_clock::time_point ParseIsoUtc(const std::string& text) {
  std::tm tm{};
  strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &tm);
  return std::chrono::system_clock::from_time_t(timegm(&tm)) +
         std::chrono::milliseconds(std::stoi(text.substr(20, 3)));
}

TEST(DesktopCloudServicesTest, EachEventIsOneJsonLineWithItsTime) {
  test::TempDir dir;
  // Stamps carry whole milliseconds, so one taken just after this reading can come out up to a
  // millisecond before it. Starting 1 ms earlier keeps the lower bound from failing on that lost
  // fraction.
  const auto before = std::chrono::system_clock::now() - 1ms;
  {
    DesktopCloudServices cloud({.dataDir = dir.path()});
    cloud.LogEvent("play_game");
    cloud.LogEvent("win");
    EXPECT_EQ(cloud.Events(), (std::vector<std::string>{"play_game", "win"}));
  }
  // The first instance is gone by now, so its two lines must already be in the file, and this one
  // has to add to them rather than start the file again.
  DesktopCloudServices later({.dataDir = dir.path()});
  later.LogEvent("play_game");
  const auto after = std::chrono::system_clock::now();

  const auto lines = test::ReadLines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u) << "a later run appends";
  const char* names[] = {"play_game", "win", "play_game"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const auto line = nlohmann::json::parse(lines[i]);
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line.size(), 2u);
    EXPECT_EQ(line["event"], names[i]);
    const std::string time = line["time"];
    // A fatal check, because ParseIsoUtc relies on the digits standing at fixed positions.
    ASSERT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    EXPECT_GE(ParseIsoUtc(time), before);
    EXPECT_LE(ParseIsoUtc(time), after);
  }
}

TEST(DesktopCloudServicesTest, MemoryKeepsTheMostRecentEventsAndTheFileKeepsEveryOne) {
  test::TempDir dir;
  DesktopCloudServices cloud({.dataDir = dir.path()});
  const std::size_t extra = 2;
  const std::size_t total = DesktopCloudServices::kKeptEvents + extra;
  // Two more events than memory holds, numbered from 0, so event_0 and event_1 fall out and
  // event_2 becomes the oldest one kept.
  for (std::size_t i = 0; i < total; ++i) cloud.LogEvent("event_" + std::to_string(i));
  ASSERT_EQ(cloud.Events().Size(), DesktopCloudServices::kKeptEvents);
  EXPECT_EQ(cloud.Events()[0], "event_2");
  EXPECT_EQ(cloud.Events().Back(), "event_" + std::to_string(total - 1));
  EXPECT_EQ(cloud.Events().Dropped(), extra);
  EXPECT_EQ(test::ReadLines(dir.path() / "analytics.jsonl").size(), total);
}

// The record on disk is held to its size: full, it moves aside to analytics.jsonl.1, and the two
// files hold the newest events in order, none skipped at the seam.
TEST(DesktopCloudServicesTest, AFullRecordMovesAsideAndKeepsTheNewestEvents) {
  test::TempDir dir;
  constexpr std::uintmax_t kCap = 2000;
  DesktopCloudServices cloud({.dataDir = dir.path(), .analyticsFileBytes = kCap});
  constexpr int kEvents = 200;
  // A line with its event and its 24-character time takes over 50 bytes, so 200 of them pass
  // 10,000 bytes and fill a 2000-byte file several times over.
  for (int i = 0; i < kEvents; ++i) cloud.LogEvent("event_" + std::to_string(i));
  const auto file = dir.path() / "analytics.jsonl";
  // The file moved aside holds the older lines, so it is read first and the current file is
  // appended to it, which gives one list from oldest to newest.
  std::vector<std::string> lines = test::ReadLines(PreviousFile(file));
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : test::ReadLines(file)) lines.push_back(line);
  // A line here is under 60 bytes, so the 80 bytes of slack let a file overrun its cap by one line
  // but not by two.
  for (const auto& f : {file, PreviousFile(file)})
    EXPECT_LE(std::filesystem::file_size(f), kCap + 80);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int event = kEvents - static_cast<int>(lines.size() - i);
    EXPECT_EQ(nlohmann::json::parse(lines[i])["event"], "event_" + std::to_string(event));
  }
}

TEST(DesktopCloudServicesTest, TheTokenIsMadeOnceKeptAndNeverLogged) {
  test::TempDir dir;
  // Empties the log first, so that the search at the end covers the lines of this test's two runs.
  Log::Clear();
  std::vector<std::string> tokens;
  auto keep = [&](const std::string& token) { tokens.push_back(token); };
  {
    DesktopCloudServices cloud({.dataDir = dir.path()});
    cloud.OnTokenReceived(keep);
    EXPECT_TRUE(tokens.empty()) << "the token comes from a Pump";
    cloud.Pump();
    ASSERT_EQ(tokens.size(), 1u);
    cloud.Pump();
    EXPECT_EQ(tokens.size(), 1u) << "a handler hears the token once";
    // Registering again after the token went out still earns a delivery at the next Pump, which
    // brings the count to two; the restarted instance adds the third.
    cloud.OnTokenReceived(keep);
    cloud.Pump();
  }
  DesktopCloudServices restarted({.dataDir = dir.path()});
  restarted.OnTokenReceived(keep);
  restarted.Pump();

  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_TRUE(std::regex_match(tokens[0], std::regex("[0-9a-f]{64}")));
  EXPECT_EQ(tokens[1], tokens[0]);
  EXPECT_EQ(tokens[2], tokens[0]) << "a later run keeps the token";
  const auto file = dir.path() / "messaging_token";
  EXPECT_EQ(test::ReadLines(file), std::vector<std::string>{tokens[0]});
  // Masking with perms::all leaves the nine read, write and execute bits, which must equal 0600:
  // the owner may read and write, and nobody else has access.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  for (const auto& line : Log::Lines()) EXPECT_EQ(line.find(tokens[0]), std::string::npos) << line;
}

TEST(DesktopCloudServicesTest, ADamagedTokenFileIsReplaced) {
  test::TempDir dir;
  // The temporary stream closes at the end of this statement, so the four characters are on disk
  // before the services are created. They are valid hex digits, but a token has 64.
  std::ofstream(dir.path() / "messaging_token") << "12ab";
  DesktopCloudServices cloud({.dataDir = dir.path()});
  std::string token;
  cloud.OnTokenReceived([&](const std::string& t) { token = t; });
  cloud.Pump();
  EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}")));
  EXPECT_EQ(test::ReadLines(dir.path() / "messaging_token"), std::vector<std::string>{token});
}

TEST(DesktopCloudServicesTest, MessagesReachEveryHandlerFromThePump) {
  test::TempDir dir;
  DesktopCloudServices cloud({.dataDir = dir.path()});
  std::vector<std::string> heard;
  cloud.OnMessageReceived(
      [&](const PushMessage& m) { heard.push_back("a " + m.from + " " + m.messageId); });
  cloud.OnMessageReceived(
      [&](const PushMessage& m) { heard.push_back("b " + m.from + " " + m.messageId); });

  cloud.DeliverMessage("news", "m-1");
  cloud.DeliverMessage("promo", "m-2");
  EXPECT_TRUE(heard.empty());
  cloud.Pump();
  // The queue is empty after the first Pump, so this one must add nothing. The four entries also
  // fix the order: message by message, and within each message in order of registration.
  cloud.Pump();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"a news m-1", "b news m-1", "a promo m-2", "b promo m-2"}));
}

// With threads, the check ends on a worker; without, the same code ends it on the calling thread.
TEST(DesktopCloudServicesTest, TheDependencyCheckEndsOnTheExecutorsWorker) {
  test::TempDir dir;
  struct Case {
    std::filesystem::path dataDir;
    DependencyStatus status;
    bool threaded;
  };
  for (const Case& c :
       {Case{dir.path(), DependencyStatus::Available, true},
        Case{dir.path() / "missing", DependencyStatus::UnavailablePermission, true},
        Case{dir.path(), DependencyStatus::Available, false},
        Case{dir.path() / "missing", DependencyStatus::UnavailablePermission, false}}) {
    SCOPED_TRACE(c.dataDir.string() + (c.threaded ? ", threads" : ", no threads"));
    std::unique_ptr<Executor> executor = c.threaded ? MakeThreadExecutor() : MakeInlineExecutor();
    // The executor is passed as a plain pointer and stays owned by the loop body, so it has to
    // outlive its time as the current one.
    Executor::SetCurrent(executor.get());
    DesktopCloudServices cloud({.dataDir = c.dataDir});
    std::promise<std::pair<DependencyStatus, std::thread::id>> ended;
    cloud.CheckAndFixDependenciesAsync().ContinueWith([&](const Task<DependencyStatus>& task) {
      ended.set_value({task.Result(), std::this_thread::get_id()});
    });
    // On the inline executor the continuation has already set the value here; a promise keeps it
    // until the future is taken, so both kinds of executor share this code.
    auto answer = ended.get_future();
    // The limit turns a check that never ends into a failure instead of a hang.
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    const auto [status, thread] = answer.get();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(thread != std::this_thread::get_id(), c.threaded);
    EXPECT_TRUE(cloud.CheckAndFixDependenciesAsync().IsCompleted()) << "one check per run";
    // Cleared before the iteration ends, because the executor is destroyed there and the current
    // pointer would otherwise dangle.
    Executor::SetCurrent(nullptr);
  }
}

}  // namespace
}  // namespace lf
