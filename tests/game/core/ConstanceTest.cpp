/*
 * Checks the player's saved values, which Constance reads and writes through whichever store is
 * set as the main one: their defaults, their keys, odd stored values and their survival when the
 * process is killed. The fixture gives each test a file of its own and can reopen it, so that what
 * is read afterwards must have come from disk. The accessors take no store argument, so one has to
 * be installed with SetMain before they are called and detached before it is destroyed. A separate
 * test checks that run state belongs to its world.
 */
#include "game/core/Constance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "game/core/GameRun.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace linefall {
namespace {

namespace fs = std::filesystem;

class ConstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    lf::Log::Echo(false);
    lf::Log::Clear();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests running in parallel out of each other's files.
    // Removing the directory first clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() /
           ("linefall-Constance-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "store.db";
    Reopen();
  }
  void TearDown() override {
    // SetMain was given a raw pointer, so it is cleared before the store it points to goes away.
    lf::Store::SetMain(nullptr);
    store_.reset();
    fs::remove_all(dir_);
    lf::Log::Clear();
    lf::Log::Echo(true);
  }

  // Drops the store without saving and opens the file again, as a new run of the app would.
  void Reopen() {
    lf::Store::SetMain(nullptr);
    // Closes the old store before the file is opened again. Assignment alone would construct the
    // new one first and have both open at once.
    store_.reset();
    store_ = std::make_unique<lf::Store>(file_);
    lf::Store::SetMain(store_.get());
  }

  lf::Store& Store() { return *store_; }

  fs::path dir_;
  fs::path file_;
  std::unique_ptr<lf::Store> store_;
};

// Shared by the untouched and the cleared store, so both are held to the same defaults.
void ExpectFreshInstall() {
  EXPECT_EQ(Constance::Points(), 0);
  EXPECT_EQ(Constance::LevelCompleted(), 0);
  EXPECT_TRUE(Constance::IsSoundOn());
  EXPECT_TRUE(Constance::IsMusicOn());
  EXPECT_FALSE(Constance::IsBuy("Blue"));
  EXPECT_EQ(Constance::GetAdValue("Blue"), 0);
  EXPECT_EQ(Constance::GetStarValue("11Star2"), 0);
  EXPECT_EQ(Constance::GetLevelCompletedValue("LevelComPlete11"), 0);
}

TEST_F(ConstanceTest, AFreshInstallHasNoCoinsTheFirstLevelAndTheSwitchesOn) {
  ExpectFreshInstall();
  EXPECT_EQ(Constance::Score, 50);
  // Reading a default must not write it: after all the reads above the store still has no entry.
  EXPECT_TRUE(Store().Entries().empty());
}

TEST_F(ConstanceTest, ClearingTheStoreGivesBackTheFreshInstall) {
  Constance::Points(300);
  Constance::LevelCompleted(12);
  Constance::IsSoundOn(false);
  Constance::IsMusicOn(false);
  Constance::SetBuy("Blue");
  Constance::SetAdValue("Blue", 2);
  Constance::SetStarValue("11Star2", 1);
  Constance::SetLevelCompletedValue("LevelComPlete11");
  Store().DeleteAll();
  // Reopen drops unsaved changes, so the deletion has to be saved for the new store to see it.
  ASSERT_TRUE(Store().Save());
  Reopen();
  ExpectFreshInstall();
  EXPECT_TRUE(Store().Entries().empty());
}

// Each write lands under its key with its value and is already saved when the accessor returns.
TEST_F(ConstanceTest, WritesStoreTheirKeyAndSaveAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* key;
    int stored;
    std::function<int()> read;
  };
  // The advert count puts "Ad" before the item name while ownership uses the bare name, so "Blue"
  // and "AdBlue" can stand side by side for one item. Star and level keys are passed in whole.
  const Case cases[] = {
      {"coins", [] { Constance::Points(120); }, "Points", 120, [] { return Constance::Points(); }},
      {"negative coins", [] { Constance::Points(-5); }, "Points", -5,
       [] { return Constance::Points(); }},
      {"unlocked level", [] { Constance::LevelCompleted(11); }, "LevelComplete", 11,
       [] { return Constance::LevelCompleted(); }},
      {"sound off", [] { Constance::IsSoundOn(false); }, "Sounds", 0,
       [] { return int{Constance::IsSoundOn()}; }},
      {"sound on", [] { Constance::IsSoundOn(true); }, "Sounds", 1,
       [] { return int{Constance::IsSoundOn()}; }},
      {"music off", [] { Constance::IsMusicOn(false); }, "Music", 0,
       [] { return int{Constance::IsMusicOn()}; }},
      {"music on", [] { Constance::IsMusicOn(true); }, "Music", 1,
       [] { return int{Constance::IsMusicOn()}; }},
      {"owned item", [] { Constance::SetBuy("Blue"); }, "Blue", 1,
       [] { return int{Constance::IsBuy("Blue")}; }},
      {"advert count", [] { Constance::SetAdValue("Blue", 3); }, "AdBlue", 3,
       [] { return Constance::GetAdValue("Blue"); }},
      {"star", [] { Constance::SetStarValue("11Star2", 1); }, "11Star2", 1,
       [] { return Constance::GetStarValue("11Star2"); }},
      {"won level", [] { Constance::SetLevelCompletedValue("LevelComPlete11"); }, "LevelComPlete11",
       1, [] { return Constance::GetLevelCompletedValue("LevelComPlete11"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    ASSERT_TRUE(Store().Save());
    c.write();
    // Nothing here calls Save after the write, so an entry that is still there was saved by the
    // accessor itself.
    Reopen();
    ASSERT_EQ(Store().Entries().size(), 1u);
    // The fallback of -999 is stored by no case, so a missing key cannot pass for a stored 0 such
    // as "sound off".
    EXPECT_EQ(Store().GetInt(c.key, -999), c.stored);
    EXPECT_EQ(c.read(), c.stored);
  }
}

// What readers make of values the accessors themselves would never write.
TEST_F(ConstanceTest, ReadsOfStoredValues) {
  struct Case {
    const char* key;
    int stored;
    std::function<int()> read;
    int expected;
  };
  // The switches and the owned flag are on only for exactly 1, so 2 and -1 read as off. Counts,
  // stars and won levels come back as stored: 7 stays 7.
  const Case cases[] = {
      {"Sounds", 2, [] { return int{Constance::IsSoundOn()}; }, 0},
      {"Sounds", -1, [] { return int{Constance::IsSoundOn()}; }, 0},
      {"Music", 2, [] { return int{Constance::IsMusicOn()}; }, 0},
      {"Music", 1, [] { return int{Constance::IsMusicOn()}; }, 1},
      {"Blue", 2, [] { return int{Constance::IsBuy("Blue")}; }, 0},
      {"AdBlue", 7, [] { return Constance::GetAdValue("Blue"); }, 7},
      {"11Star2", 2, [] { return Constance::GetStarValue("11Star2"); }, 2},
      {"LevelComPlete3", 5, [] { return Constance::GetLevelCompletedValue("LevelComPlete3"); }, 5},
      // The won-flag of level 0 is not the unlocked level, though the names are close.
      {"LevelComPlete0", 1, [] { return Constance::LevelCompleted(); }, 0},
      {"LevelComplete", 4, [] { return Constance::GetLevelCompletedValue("LevelComPlete"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    Store().DeleteAll();
    Store().SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected);
  }
}

// A value of the wrong type is treated like a missing key: "many" gives 0 coins, and the sound
// switch falls back to on.
TEST_F(ConstanceTest, AKeyHoldingAStringReadsAsItsDefault) {
  Store().SetString("Points", "many");
  Store().SetString("Sounds", "1");
  EXPECT_EQ(Constance::Points(), 0);
  EXPECT_TRUE(Constance::IsSoundOn());
}

TEST_F(ConstanceTest, ASwitchOutOfRangeReadsOffAndIsRewrittenAsZeroOrOne) {
  struct Switch {
    const char* key;
    // The accessors are overloaded for reading and writing. Lambdas without captures pick the
    // overload and still convert to these plain function pointers.
    bool (*get)();
    void (*set)(bool);
  };
  const Switch switches[] = {
      {"Sounds", [] { return Constance::IsSoundOn(); }, [](bool on) { Constance::IsSoundOn(on); }},
      {"Music", [] { return Constance::IsMusicOn(); }, [](bool on) { Constance::IsMusicOn(on); }},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    Store().SetInt(s.key, 2);
    ASSERT_TRUE(Store().Save());
    EXPECT_FALSE(s.get());
    // Writes back what was read: the stored 2 reads as off, so 0 replaces it. The negated write
    // below then stores 1.
    s.set(s.get());
    EXPECT_EQ(Store().GetInt(s.key), 0);
    s.set(!s.get());
    EXPECT_EQ(Store().GetInt(s.key), 1);
    EXPECT_TRUE(s.get());
  }
}

TEST(GameRunTest, EachWorldStartsARunAtItsLaunchValues) {
  lf::World first;
  GameRun& run = GameRun::Of(first);
  run.level = 17;
  run.entryAnimationShown = true;
  run.lessonLearned = true;
  run.sounds.Push("ButtonClick");
  // Created while the first world is alive and already changed, so state shared between worlds
  // would show here as level 17.
  lf::World second;
  const GameRun& fresh = GameRun::Of(second);
  EXPECT_EQ(fresh.level, 0);
  EXPECT_FALSE(fresh.entryAnimationShown);
  EXPECT_FALSE(fresh.lessonLearned);
  EXPECT_TRUE(fresh.sounds.Items().empty());
  EXPECT_EQ(GameRun::Of(first).level, 17) << "the first keeps its own";
}

// Collects one int from the pipe, looping because read may return fewer bytes than asked for. On
// end of file or an error it returns false, and value may then be partly overwritten, so callers
// use it only after true.
bool ReadInt(int fd, int& value) {
  char* out = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    ssize_t n = read(fd, out + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// A child process writes coins 1, 2, 3... through the accessor and reports each value once the
// accessor has returned; it is killed after `acks` reports and `delayUs` more microseconds.
// Returns the last value reported.
int WriteCoinsUntilKilled(const fs::path& file, int acks, int delayUs) {
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Opened after the fork, so the store belongs to the child alone and dies with it.
    lf::Store store(file);
    lf::Store::SetMain(&store);
    for (int i = 1; i < 100'000'000; ++i) {
      Constance::Points(i);
      // Sent only once the accessor has returned, so each number the parent reads stands for a
      // finished write. Leaving through _exit keeps the child from running the exit handlers it
      // inherited from the test program.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(3);
  }
  // The parent's copy of the write end must be closed, or the drain after the kill would never
  // reach end of file and would block for good.
  close(fds[1]);
  int last = 0;
  int value = 0;
  for (int i = 0; i < acks && ReadInt(fds[0], value); ++i) last = value;
  usleep(static_cast<useconds_t>(delayUs));
  // Reports sent before the kill can still sit in the pipe. The loop below drains them, so the
  // result is the last value reported and not merely the last one awaited.
  kill(pid, SIGKILL);
  while (ReadInt(fds[0], value)) last = value;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that left by itself, with status 2 or 3, was not interrupted and proves nothing about
  // a kill.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  return last;
}

TEST_F(ConstanceTest, EveryAcknowledgedWriteSurvivesTheProcessBeingKilled) {
  struct Moment {
    int acks;
    int delayUs;
  };
  // Varied counts and delays make the kill land at different points of the write cycle, both early
  // and after thousands of writes.
  const Moment moments[] = {{1, 0}, {3, 37}, {40, 0}, {250, 113}, {1500, 0}, {4000, 251}};
  // Detached and closed before forking, so that no child inherits an open store.
  lf::Store::SetMain(nullptr);
  store_.reset();
  int run = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE("killed after " + std::to_string(m.acks) + " acknowledgements");
    fs::path file = dir_ / ("killed" + std::to_string(run++) + ".db");
    int acknowledged = WriteCoinsUntilKilled(file, m.acks, m.delayUs);
    ASSERT_GE(acknowledged, m.acks);
    // Emptied so that the lines checked next can come only from opening the file: a killed writer
    // must leave one that opens without a message.
    lf::Log::Clear();
    lf::Store reopened(file);
    EXPECT_TRUE(lf::Log::Lines().empty());
    // The write in flight at the kill may or may not have committed; nothing older is missing.
    int stored = reopened.GetInt("Points");
    EXPECT_GE(stored, acknowledged);
    // The child reports each value before it starts the next, so at most one write is unreported:
    // after a last report of 40 the file holds 40 or 41.
    EXPECT_LE(stored, acknowledged + 1);
  }
  Reopen();
}

}  // namespace
}  // namespace linefall
