/*
 * Checks a key-value store kept in a SQLite file. Most cases write through one Store, destroy it
 * and read through a second, because only that shows what reached the file and not just memory.
 * The braces around a Store therefore matter: while it lives, another one on the same file finds
 * it in use. Damage and competition come from outside, as raw bytes, direct SQL, missing write
 * permission or a second connection with the write lock. The fixture gives each test its own
 * folder and an empty log, so silence can be asserted too.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/log/Log.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before a caller opens it.
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on a file directly, as another program would.
void RunSql(const fs::path& file, const std::string& sql, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  // SQLite normally copies the write-ahead log into the database and deletes it when the last
  // connection closes. This setting leaves the -wal file in place, for the case that needs one.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

// All parts must stand in one and the same line, in any order; parts spread over several lines do
// not count. The line's level is not looked at.
bool LoggedErrorNaming(const std::vector<std::string>& parts) {
  for (const std::string& line : Log::Lines()) {
    if (std::all_of(parts.begin(), parts.end(),
                    [&](const std::string& p) { return line.find(p) != std::string::npos; })) {
      return true;
    }
  }
  return false;
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::Echo(false);
    Log::Clear();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // A slash in a test's name, as parameterized tests have, would otherwise be taken for a
    // subfolder. The process id added below keeps runs at the same time apart.
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("linefall-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "store.db";
  }
  void TearDown() override {
    // Immutable files cannot be deleted, so the attribute must go before remove_all. Only paths
    // still listed are left to undo, such as those of a test that stopped before MakeWritable.
    for (const fs::path& p : immutable_) {
      std::system(("chattr -i '" + p.string() + "'").c_str());
    }
    fs::remove_all(dir_);
    Log::Clear();
    Log::Echo(true);
  }

  // Paths that the store moved aside, without their companions.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      // The -wal and -shm companions carry the same prefix; skipping them makes one moved database
      // count as one.
      if (name.rfind("store.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // Takes the write permission away; root ignores permission bits, so for root the immutable
  // attribute is set instead. False when neither takes effect here.
  bool MakeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Asks the kernel whether this process may still write. For an ordinary user the cleared bits
    // are enough and nothing more is needed.
    if (access(path.c_str(), W_OK) != 0) return true;
    if (std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) != 0) return false;
    // Listed only once chattr has succeeded, so that MakeWritable and TearDown undo just what was
    // done.
    immutable_.push_back(path);
    return true;
  }
  void MakeWritable(const fs::path& path) {
    // The immutable attribute has to go first, because the kernel refuses to change the
    // permissions of an immutable file.
    for (const fs::path& p : immutable_) {
      if (p == path) std::system(("chattr -i '" + p.string() + "'").c_str());
    }
    std::erase(immutable_, path);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  }

  fs::path dir_;
  fs::path file_;
  // Paths that carry the immutable attribute at the moment.
  std::vector<fs::path> immutable_;
};

TEST_F(StoreTest, ValuesRoundTripThroughTheFile) {
  // The explicit length keeps all three bytes; without it the string would end at the NUL and the
  // test would store only "a".
  const std::string withNul("a\0b", 3);
  {
    Store store(file_);
    store.SetInt("Points", 120);
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetString("CurrentSkin", "Blue");
    store.SetString("empty", "");
    store.SetString("nul", withNul);
    store.SetString("unicode \xC3\xA9", "\xE2\x98\x85");
    ASSERT_TRUE(store.Save());
  }
  Store reopened(file_);
  EXPECT_EQ(reopened.GetInt("Points"), 120);
  EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(reopened.GetString("CurrentSkin"), "Blue");
  // An empty string is a stored value: the key exists, and the fallback given below is not used.
  EXPECT_TRUE(reopened.HasKey("empty"));
  EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
  EXPECT_EQ(reopened.GetString("nul"), withNul);
  EXPECT_EQ(reopened.GetString("unicode \xC3\xA9"), "\xE2\x98\x85");
  EXPECT_EQ(reopened.Entries().size(), 7u);
  EXPECT_TRUE(Log::Lines().empty());
}

// From here on, the first fsync or fdatasync of this process kills it.
bool KillAtTheFirstFlush() {
  // The filter loads the system call's number and compares it. Jump offsets count from the next
  // instruction: a match on fsync skips two and a match on fdatasync skips one, and both land on
  // the kill, while any other call falls through to the allow. An instruction added in between
  // means counting the offsets again.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fsync, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fdatasync, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  // Without the no-new-privileges flag an unprivileged process may not install a filter, so it is
  // set first. The filter cannot be taken off again, which is why only a forked child calls this.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A store that does not flush (the solver's throwaway runs) saves without a single flush, from
// the file's making on (a flush would kill the process); and its saves, like the flushing store's,
// are in the file once Save() returns: a process that dies right after, with nothing closed, leaves
// them there.
TEST_F(StoreTest, AStoreThatDoesNotFlushSavesWithoutAFlushAndItsSavesOutliveTheProcess) {
  struct Case {
    bool flush;
    bool killAtAFlush;
    bool saved;
  };
  for (const Case c : {Case{true, false, true}, Case{false, true, true},
                       // The flushing store does flush: the watch bites.
                       Case{true, true, false}}) {
    // Each case starts without a file, so the making of the database is under the watch as well.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Exit code 2 tells a system without the filter apart from a failed save, which exits with
      // 1.
      if (c.killAtAFlush && !KillAtTheFirstFlush()) _exit(2);
      Store store(OpenSqliteFile(file_, c.flush));
      store.SetInt("Points", 250);
      store.SetString("CurrentSkin", "Blue");
      _exit(store.Save() ? 0 : 1);  // no destructor runs: the file is left as a kill leaves it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "no seccomp filter here";
    // In the third case the child dies by a signal, so WIFEXITED is false and the result equals
    // the expected `saved` of false.
    EXPECT_EQ(WIFEXITED(status) && WEXITSTATUS(status) == 0, c.saved)
        << "flush " << c.flush << (WIFSIGNALED(status) ? ": killed at a flush" : "");
    if (!c.saved) continue;
    Store reopened(file_);
    EXPECT_EQ(reopened.GetInt("Points"), 250) << "flush " << c.flush;
    EXPECT_EQ(reopened.GetString("CurrentSkin"), "Blue") << "flush " << c.flush;
  }
}

TEST_F(StoreTest, AbsentKeysAndKeysOfTheOtherTypeReadAsTheDefault) {
  Store store(file_);
  store.SetInt("number", 7);
  store.SetString("text", "seven");
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
  // No conversion is tried between the types: a key that holds text has no number to give, so the
  // caller's default comes back.
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetString("number", "none"), "none");
  EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(StoreTest, AKeyTakesTheTypeOfItsLastWrite) {
  {
    Store store(file_);
    store.SetInt("a", 1);
    store.SetString("a", "one");
    store.SetString("b", "two");
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    // "a" and "b" change type before their first save, "c" only after its number is in the file,
    // so the later save has to replace a stored value of the other type.
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.SetString("c", "three");
    ASSERT_TRUE(store.Save());
  }
  Store reopened(file_);
  EXPECT_EQ(reopened.GetString("a"), "one");
  EXPECT_EQ(reopened.GetInt("a", -1), -1);
  EXPECT_EQ(reopened.GetInt("b"), 2);
  EXPECT_EQ(reopened.GetString("c"), "three");
}

TEST_F(StoreTest, AReopenedStoreSeesSavedChangesOnly) {
  {
    Store store(file_);
    store.SetInt("kept", 1);
    store.SetInt("deleted", 1);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("deleted");
    store.SetInt("saved later", 5);
    ASSERT_TRUE(store.Save());
    // Nothing saves these last three changes, and the destructor must not do so either. The file
    // therefore keeps "kept" at 1 and still has "saved later" at 5.
    store.SetInt("kept", 2);
    store.SetInt("unsaved", 3);
    store.DeleteKey("saved later");
  }
  Store reopened(file_);
  EXPECT_EQ(reopened.GetInt("kept"), 1);
  EXPECT_EQ(reopened.GetInt("saved later"), 5);
  EXPECT_FALSE(reopened.HasKey("deleted"));
  EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(StoreTest, DeleteAllThenSaveLeavesOnlyLaterWrites) {
  struct Case {
    const char* name;
    std::function<void(Store&)> afterDeleteAll;
    std::size_t keysOnReopen;
  };
  const Case cases[] = {
      {"nothing written after", [](Store&) {}, 0},
      {"a key written again after", [](Store& s) { s.SetInt("MoreGameData", 1); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    {
      Store store(file_);
      for (int i = 0; i < 50; ++i) store.SetInt("k" + std::to_string(i), i);
      store.SetString("CurrentSkin", "Blue");
      ASSERT_TRUE(store.Save());
      // Has to reach the 51 keys that are already in the file, not only those in memory; the
      // reopened store below shows whether it did.
      store.DeleteAll();
      EXPECT_TRUE(store.Entries().empty());
      // Runs between DeleteAll and Save, to show that the pending deletion does not swallow a key
      // written after it.
      c.afterDeleteAll(store);
      ASSERT_TRUE(store.Save());
    }
    Store reopened(file_);
    EXPECT_EQ(reopened.Entries().size(), c.keysOnReopen);
    EXPECT_FALSE(reopened.HasKey("k1"));
    EXPECT_FALSE(reopened.HasKey("CurrentSkin"));
  }
}

TEST_F(StoreTest, OutOfRangeAndForeignValuesInTheFileAreMendedAndLogged) {
  {
    Store store(file_);
    store.SetInt("big", 1);
    store.SetInt("small", 1);
    store.SetInt("real", 1);
    store.SetInt("fine", 4);
    ASSERT_TRUE(store.Save());
  }
  // 1099511627776 is 2 to the power of 40, far outside 32 bits, and 2.5 is not an integer at all.
  // The first two are clamped to the nearest limit, while the third is dropped and not rounded.
  RunSql(file_,
         "UPDATE kv SET value = 1099511627776 WHERE key = 'big';"
         "UPDATE kv SET value = -1099511627776 WHERE key = 'small';"
         "UPDATE kv SET value = 2.5 WHERE key = 'real';");
  {
    Store store(file_);
    EXPECT_EQ(store.GetInt("big"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("small"), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(store.HasKey("real"));
    EXPECT_EQ(store.GetInt("fine"), 4);
    EXPECT_TRUE(LoggedErrorNaming({"\"big\"", "clamped"}));
    EXPECT_TRUE(LoggedErrorNaming({"\"real\"", "dropped"}));
    // Nothing was set in this store, yet the save must write the mended values back: the next
    // opening finds them in order and logs nothing.
    ASSERT_TRUE(store.Save());
  }
  Log::Clear();
  Store mended(file_);
  EXPECT_EQ(mended.GetInt("big"), std::numeric_limits<std::int32_t>::max());
  EXPECT_FALSE(mended.HasKey("real"));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStore) {
  WriteBytes(file_, "");
  {
    Store store(file_);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("Points", 3);
    EXPECT_TRUE(store.Save());
  }
  // Compares the whole log, so the notice must be the only line: an empty file is not reported as
  // damage, and further down nothing has been moved aside.
  EXPECT_EQ(Log::Lines(), std::vector<std::string>{"store: " + file_.string() +
                                                   " is empty; taken as a new store"});
  Log::Clear();
  Store reopened(file_);
  EXPECT_EQ(reopened.GetInt("Points"), 3);
  EXPECT_TRUE(Log::Lines().empty()) << "a saved store is not empty";
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(StoreTest, AFileThatIsNotAStoreIsMovedAsideAndTheStoreStartsEmpty) {
  // Filled before the cases run, since their lambdas hold a reference to it and read it only when
  // `make` is called.
  std::string validStore;
  {
    fs::path scratch = dir_ / "scratch.db";
    {
      // The inner braces close this store before its file is read, so that the bytes are those of
      // a finished database.
      Store store(scratch);
      store.SetInt("Points", 9);
      ASSERT_TRUE(store.Save());
    }
    validStore = ReadBytes(scratch);
    ASSERT_GT(validStore.size(), 100u);
  }

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool withWal;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& f) { WriteBytes(f, std::string(4096, '\x5A') + "not a database"); },
       false},
      {"truncated header", [&](const fs::path& f) { WriteBytes(f, validStore.substr(0, 60)); },
       false},
      {"half a store", [&](const fs::path& f) { WriteBytes(f, validStore.substr(0, 4096 + 50)); },
       false},
      {"another program's database",
       [](const fs::path& f) {
         // A sound SQLite file, but without the store's table: being readable is not enough to be
         // accepted.
         RunSql(f,
                "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO users(name) VALUES('ann');");
       },
       false},
      {"another program's database with its log",
       [](const fs::path& f) {
         // The last argument keeps the log on disk after closing, so the case has a -wal file that
         // must move together with its database.
         RunSql(f, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1), (2);",
                true);
       },
       true},
      {"a store without its table",
       [&](const fs::path& f) {
         WriteBytes(f, validStore);
         RunSql(f, "DROP TABLE kv;");
       },
       false},
      {"a directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }, false},
      // Found by fuzzing: a quick check passes it, and a save to it is lost on the next read.
      {"a store whose keys are out of order",
       [](const fs::path& f) {
         {
           Store store(f);
           store.SetString("CurrentSkin", "Blue");
           store.SetInt("Points", 9);
           ASSERT_TRUE(store.Save());
         }
         std::string bytes = ReadBytes(f);
         std::size_t at = bytes.find("CurrentSkin");
         ASSERT_NE(at, std::string::npos);
         // Both names are 11 bytes long, so nothing else in the file shifts. "CurrentSkin" sorts
         // before "Points" but "PointstSkin" after it, so the entry now stands in the wrong place.
         WriteBytes(f, bytes.replace(at, 11, "PointstSkin"));
       },
       false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes what the previous case had moved aside, so that the count of one below belongs
    // to this case alone.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    Log::Clear();
    c.make(file_);
    bool isDirectory = fs::is_directory(file_);
    // Taken before the store opens the file, to prove later that it was moved unchanged. A
    // directory has no bytes to compare, so its content is checked by name instead.
    std::string original = isDirectory ? "" : ReadBytes(file_);
    std::string originalWal = c.withWal ? ReadBytes(file_.string() + "-wal") : "";
    if (c.withWal) {
      ASSERT_FALSE(originalWal.empty());
    }

    {
      Store store(file_);
      EXPECT_TRUE(store.Entries().empty());
      std::vector<fs::path> aside = AsideFiles();
      ASSERT_EQ(aside.size(), 1u);
      if (isDirectory) {
        EXPECT_TRUE(fs::exists(aside[0] / "inside"));
      } else {
        EXPECT_EQ(ReadBytes(aside[0]), original);
      }
      if (c.withWal) {
        // The log keeps its suffix behind the new name, which is how SQLite finds the log that
        // belongs to a database.
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), originalWal);
      } else {
        EXPECT_FALSE(fs::exists(aside[0].string() + "-wal"));
        EXPECT_FALSE(fs::exists(aside[0].string() + "-shm"));
      }
      // One line must name both the old path and the new one, so that whoever reads the log can
      // find the moved file.
      EXPECT_TRUE(LoggedErrorNaming({file_.string(), aside[0].string()}));
      store.SetInt("Points", 5);
      EXPECT_TRUE(store.Save());
    }
    Log::Clear();
    Store reopened(file_);
    EXPECT_EQ(reopened.GetInt("Points"), 5);
    EXPECT_TRUE(Log::Lines().empty());
    // Still one: the file written after the move is accepted, and opening it moves nothing more.
    EXPECT_EQ(AsideFiles().size(), 1u);
  }
}

TEST_F(StoreTest, FilesMovedAsideInTheSameSecondKeepDistinctNames) {
  for (int i = 0; i < 3; ++i) {
    WriteBytes(file_, "garbage " + std::to_string(i) + std::string(200, '!'));
    // Opening is enough to move the garbage aside; the next turn then writes new garbage over the
    // path.
    Store store(file_);
  }
  std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& p : aside) contents.push_back(ReadBytes(p).substr(0, 9));
  // A directory is listed in no particular order, so the contents are sorted before they are
  // compared. Three different texts show that no move overwrote an earlier one.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST_F(StoreTest, AFileThatCannotBeCreatedLeavesAStoreInMemory) {
  // A plain file stands where the folder would have to be, so the path cannot be created, not even
  // by root.
  WriteBytes(dir_ / "not a folder", "x");
  fs::path file = dir_ / "not a folder" / "store.db";
  Store store(file);
  EXPECT_TRUE(LoggedErrorNaming({file.string()}));
  store.SetInt("Points", 4);
  EXPECT_EQ(store.GetInt("Points"), 4);
  // Cleared so that the next check can only be met by a line from Save itself and not by the one
  // from opening.
  Log::Clear();
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(LoggedErrorNaming({file.string()}));
  EXPECT_EQ(ReadBytes(dir_ / "not a folder"), "x");
}

TEST_F(StoreTest, AStoreThatCannotBeWrittenShowsWhatTheFileHolds) {
  struct Case {
    const char* name;
    fs::path readOnly;
  };
  // In the second case the file's own permissions are untouched, but SQLite has to create its
  // journal next to the database, so a locked folder stops the save as well.
  const Case cases[] = {{"read-only file", file_}, {"read-only folder", dir_}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Store store(file_);
      store.SetInt("Points", 77);
      ASSERT_TRUE(store.Save());
    }
    if (!MakeReadOnly(c.readOnly)) GTEST_SKIP() << "cannot make " << c.readOnly << " read-only";
    Log::Clear();
    {
      Store store(file_);
      EXPECT_EQ(store.GetInt("Points"), 77);
      EXPECT_TRUE(LoggedErrorNaming({file_.string()}));
      store.SetInt("Points", 78);
      EXPECT_FALSE(store.Save());
    }
    MakeWritable(c.readOnly);
    // Read again after write access is back: the refused 78 never reached the file. A file that
    // could not be written is not a damaged one either, so nothing was moved aside.
    EXPECT_EQ(Store(file_).GetInt("Points"), 77);
    EXPECT_TRUE(AsideFiles().empty());
  }
}

TEST_F(StoreTest, MissingFoldersAreCreated) {
  fs::path file = dir_ / "a" / "b" / "store.db";
  {
    Store store(file);
    store.SetInt("Points", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Store(file).GetInt("Points"), 1);
}

TEST_F(StoreTest, MainIsTheStoreSetUntilItIsDestroyed) {
  {
    Store store(file_);
    Store::SetMain(&store);
    EXPECT_EQ(&Store::Main(), &store);
  }
  // The store's destructor must have cleared the pointer, or Main would return a dead object. The
  // death test runs the call in a child process and looks for "SetMain" in what it prints as it
  // dies.
  EXPECT_DEATH(Store::Main(), "SetMain");
}

TEST_F(StoreTest, ASecondStoreOnAHeldFileReadsItSavesNothingAndSaysSoOnce) {
  Store first(file_);
  first.SetInt("Points", 40);
  ASSERT_TRUE(first.Save());
  {
    Store second(file_);
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(second.GetInt("Points"), 40) << "runs on what the file holds";
    for (int points : {150, 160}) {
      second.SetInt("Points", points);
      EXPECT_FALSE(second.Save());
    }
    // One line in all for the opening and both refused saves.
    ASSERT_EQ(Log::Count(), 1u);
    EXPECT_NE(Log::Lines()[0].find("in use by another copy of the game"), std::string::npos);
  }
  // Made after the second store is gone, so its end must not have released the first one's hold on
  // the file.
  first.SetInt("Points", 45);
  EXPECT_TRUE(first.Save()) << "the holder is not disturbed";
  EXPECT_FALSE(first.HeldElsewhere());
}

// Another program holding the file's write lock (a tool with a transaction open): the save it
// refuses stays pending, the last try at shutdown saves it once the file is free, and a last try
// that fails says the changes are lost.
TEST_F(StoreTest, ASaveRefusedByALockStaysPendingForTheLastSave) {
  { Store(file_).Save(); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write,
  // and the save below would go through.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    Store store(file_);
    store.SetInt("Points", 250);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.Pending());
    EXPECT_FALSE(store.Flush());
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_NE(Log::Lines().back().find("could not be saved"), std::string::npos);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // No value is set again: the 250 from the refused save was kept in memory and is written now.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Pending());
  }
  // Closed before the file is reopened, so the check reads it with no other connection left.
  sqlite3_close(other);
  EXPECT_EQ(Store(file_).GetInt("Points"), 250);
}

// While another program holds the write lock, saves cost a frame a few milliseconds, not the
// two seconds of a long busy wait; what they wrote is kept together and lands at the first try
// once the file is free, with no new save asked for.
TEST_F(StoreTest, SavesWhileAnotherProgramHoldsTheFileWaitAndLandAtTheNextRetry) {
  { Store(file_).Save(); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    Store store(file_);
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("Points", 250);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.Waiting());
    store.SetInt("LevelComplete", 3);
    EXPECT_FALSE(store.Save()) << "joins the save that waits";
    // With the two saves above this makes twelve tries. At two seconds each they would take 24 s,
    // so the limit of one second shows that no try waits for long.
    for (int frame = 0; frame < 10; ++frame) store.Retry();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000))
        << "a dozen tries on a held file, far less than one long busy wait";
    const std::vector<std::string> lines = Log::Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("held by") != l.npos; }),
              1)
        << "said once, not every frame";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // A single retry writes both changes, the one that was refused first and the one that joined
    // it, as the reopened store confirms.
    store.Retry();
    EXPECT_FALSE(store.Waiting());
    EXPECT_FALSE(store.Pending());
    EXPECT_NE(Log::Lines().back().find("the save that waited reached"), std::string::npos);
  }
  sqlite3_close(other);
  Store reopened(file_);
  EXPECT_EQ(reopened.GetInt("Points"), 250);
  EXPECT_EQ(reopened.GetInt("LevelComplete"), 3);
}

}  // namespace
}  // namespace lf
