// SIGTERM and SIGINT sent to the real game process, headless and in a window (SDL's offscreen
// driver), after a screenshot has started the video (whose library would otherwise take them): the
// run ends at once with 128 + the signal's number, and a save that was waiting for a store another
// program held lands on the way out.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StopCase {
  const char* name;
  bool window;
  int signal;
  bool storeHeld;  // another program holds the store's write lock when the signal comes
};

bool Contains(const fs::path& file, const std::string& text) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str().find(text) != std::string::npos;
}

// Waits up to `limit` for `ready`; false if it never came.
template <class Ready>
bool WaitFor(Ready ready, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (!ready()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, ASignalEndsTheRunAtOnceSavingWhatWaits) {
  const StopCase& c = GetParam();
  test::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path storeFile = data / "store.db";
  const fs::path shot = dir.path() / "shot.png";
  Log::Echo(false);
  { Store(storeFile).Save(); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(storeFile.c_str(), &other), SQLITE_OK);
  if (c.storeHeld) {
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  const fs::path script = dir.path() / "script.txt";
  // The screenshot comes after the save, so that once it is there the save has been asked for.
  std::ofstream(script) << "at 0.1 store-set Marker 7\nat 0.2 screenshot " << shot.string()
                        << "\nat 86000 quit\n";

  std::vector<std::string> args = {"--data-dir", data.string(), "--script", script.string()};
  if (c.window) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  } else {
    args.insert(args.begin(), "--headless");
  }
  const pid_t pid = test::StartGame(args);
  if (c.window) unsetenv("SDL_VIDEODRIVER");
  ASSERT_GT(pid, 0);
  const fs::path log = data / "linefall.log";
  const bool ready = WaitFor(
      [&] {
        return fs::exists(shot) && (!c.storeHeld || Contains(log, "held by another program"));
      },
      std::chrono::seconds(60));

  kill(pid, c.signal);
  const auto sent = Clock::now();
  if (c.storeHeld) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  int status = 0;
  const bool ended =
      WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(10));
  const auto took = Clock::now() - sent;
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  sqlite3_close(other);
  ASSERT_TRUE(ready) << "the run never reached its screenshot";
  ASSERT_TRUE(ended) << "still running 10 s after the signal";
  // The run ends within a second; twice that leaves room for a loaded machine, and the sanitizer
  // build's leak check at exit takes a good part of a second of its own.
  EXPECT_LT(took, std::chrono::seconds(build::kAddressSanitizer ? 5 : 2));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, saving nothing";
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
  EXPECT_TRUE(Contains(log, c.signal == SIGTERM ? "Stopped by SIGTERM" : "Stopped by SIGINT"));
  if (c.storeHeld) {
    EXPECT_EQ(Store(storeFile).GetInt("Marker"), 7) << "the save that waited was lost";
  }
  Log::Echo(true);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StopTest,
    ::testing::Values(StopCase{"HeadlessTermWhileTheStoreIsHeld", false, SIGTERM, true},
                      StopCase{"HeadlessInt", false, SIGINT, false},
                      StopCase{"WindowTermWhileTheStoreIsHeld", true, SIGTERM, true},
                      StopCase{"WindowInt", true, SIGINT, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf
