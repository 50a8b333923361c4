// The desktop's store medium: one SQLite file, locked against a second copy of the game.
#include "platform/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// Written into the file header so that a valid SQLite database of some other program, left at
// the store's path, is told apart from a store and moved aside instead of being adopted.
constexpr std::int32_t kApplicationId = 0x4C46'5354;  // "LFST"
constexpr int kSchemaVersion = 1;

constexpr int kOpenWaitMs = 2000;

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

enum class Outcome { kOk, kNotAStore, kUnavailable };

struct Attempt {
  Outcome outcome = Outcome::kOk;
  std::string why;
};

Attempt Failed(sqlite3* handle, int rc) {
  int primary = rc & 0xff;
  Outcome outcome = (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? Outcome::kNotAStore
                                                                            : Outcome::kUnavailable;
  return {outcome, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)};
}

fs::path WithSuffix(const fs::path& file, const char* suffix) { return file.string() + suffix; }

bool AnyExists(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(file, ec))) return true;
  for (const char* suffix : kCompanions) {
    if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), ec))) return true;
  }
  return false;
}

// Which of the SQLite companions exist, in the order of kCompanions.
std::vector<bool> CompanionsPresent(const fs::path& file) {
  std::vector<bool> present;
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    present.push_back(fs::exists(fs::symlink_status(WithSuffix(file, suffix), ec)));
  }
  return present;
}

// Renames the file and the companions it had when found to a fresh sibling name; companions
// that only our own attempt to read it created are removed. A companion left behind would be
// replayed into the new store by SQLite, so failing to move one fails the whole move.
bool MoveAside(const fs::path& file, const std::vector<bool>& found, fs::path& aside,
               std::string& error) {
  std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  aside = base;
  for (int n = 1; AnyExists(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
    fs::path companion = WithSuffix(file, kCompanions[i]);
    if (!found[i]) {
      fs::remove(companion, ec);
    } else {
      fs::rename(companion, WithSuffix(aside, kCompanions[i]), ec);
    }
    if (ec) {
      error = companion.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Reset(); }

  int Prepare(sqlite3* handle, const char* sql) {
    Reset();
    return sqlite3_prepare_v2(handle, sql, -1, &stmt_, nullptr);
  }
  void Reset() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Runs a statement that yields at most one row; `text` receives its first column, if any.
int RunOne(sqlite3* handle, const char* sql, std::string* text = nullptr) {
  Statement s;
  int rc = s.Prepare(handle, sql);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW && text) {
    const unsigned char* value = sqlite3_column_text(s.get(), 0);
    *text = value ? reinterpret_cast<const char*>(value) : "";
  }
  return (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const void* bytes = sqlite3_column_blob(stmt, column);
  int size = sqlite3_column_bytes(stmt, column);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : "";
}

std::string ImmutableUri(const fs::path& file) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  std::string uri = "file:";
  for (unsigned char c : (ec ? file : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[c >> 4], kHex[c & 0xf]};
    }
  }
  return uri + "?immutable=1";
}

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Takes the lock beside the store: -1 when another process holds it (`held` set) or when no lock
// file can be made, in which case the store goes on unguarded, as it would on a medium without
// locks.
int TakeLock(const fs::path& file, bool& held) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  int fd = ::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  held = errno == EWOULDBLOCK;
  ::close(fd);
  return -1;
}

struct Db {
  sqlite3* handle = nullptr;
  Statement put;
  Statement erase;
  Statement clear;
  bool busy = false;  // the last Write was refused by another program's lock
  bool flush = true;  // false: the file is never flushed to the disk (OpenSqliteFile)

  ~Db() { Close(false); }

  // `keepFileAsIs`: skip the checkpoint on close, so a file about to be moved aside keeps the
  // bytes it had when it was found.
  void Close(bool keepFileAsIs) {
    put.Reset();
    erase.Reset();
    clear.Reset();
    if (!handle) return;
    if (keepFileAsIs) sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(handle);
    handle = nullptr;
  }

  enum class Mode {
    kWrite,
    kRead,
    // Reads the file without the -shm and -wal companions, which a read-only folder may not let
    // SQLite create; saves still in the log are not seen.
    kReadImmutable,
  };

  // Opens the file and loads every row into `values`. Read-only, nothing is created and the
  // connection is closed once loaded. Rows that a store cannot hold are fixed in `values` and
  // marked in `dirty`, so the next save brings the file in line.
  Attempt Open(const fs::path& file, Mode mode, StoreMedium::Entries& values,
               StoreMedium::Changes& dirty) {
    bool readOnly = mode != Mode::kWrite;
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
      if (!fs::is_regular_file(status)) return {Outcome::kNotAStore, "it is not a regular file"};
      if (!std::ifstream(file, std::ios::binary)) return {Outcome::kNotAStore, "it cannot be read"};
    } else if (readOnly) {
      return {Outcome::kUnavailable, "it does not exist"};
    } else if (file.has_parent_path()) {
      fs::create_directories(file.parent_path(), ec);
      if (ec) return {Outcome::kUnavailable, "its folder cannot be created: " + ec.message()};
    }

    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = file.string();
    if (mode == Mode::kReadImmutable) {
      flags |= SQLITE_OPEN_URI;
      name = ImmutableUri(file);
    }
    int rc = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) return {Outcome::kUnavailable, sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(handle, 1);
    // Another program reading or writing the file (a second copy of the game is kept out by the
    // lock) holds it for moments: opening waits for it, briefly, not forever. Saves set their own
    // wait (Store::kFrameWait, Store::kShutdownWait).
    sqlite3_busy_timeout(handle, kOpenWaitMs);
    if (!readOnly && sqlite3_db_readonly(handle, "main") == 1) {
      return {Outcome::kUnavailable, "the file is read-only"};
    }

    // Reading the header and every page here finds a damaged file now, while it can still be
    // moved aside, rather than at the first save.
    std::string verdict;
    // The full check: a quick one passes keys out of order, where a save is then lost.
    if ((rc = RunOne(handle, "PRAGMA integrity_check", &verdict)) != SQLITE_OK) {
      return Failed(handle, rc);
    }
    if (verdict != "ok") {
      std::replace(verdict.begin(), verdict.end(), '\n', ' ');
      return {Outcome::kNotAStore, "integrity check: " + verdict};
    }
    std::string appId;
    std::string objects;
    if ((rc = RunOne(handle, "PRAGMA application_id", &appId)) != SQLITE_OK ||
        (rc = RunOne(handle, "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK) {
      return Failed(handle, rc);
    }
    bool fresh = appId == "0" && objects == "0";
    if (!fresh && appId != std::to_string(kApplicationId)) {
      return {Outcome::kNotAStore, "it is a database of another program"};
    }
    if (fresh && readOnly) {
      Close(true);
      return {};
    }

    if (!readOnly) {
      // A store that is thrown away flushes nothing, from the start: switching the new file's
      // journal writes to it. It holds its file for itself (no lock taken and let go at every
      // save) and keeps its journal in memory: no log file and no shared memory beside it to
      // make and remove. A save that returned is in the file all the same; a kill in the middle
      // of one may spoil the file, which no one reads again.
      if (!flush && ((rc = RunOne(handle, "PRAGMA synchronous=OFF")) != SQLITE_OK ||
                     (rc = RunOne(handle, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK)) {
        return Failed(handle, rc);
      }
      const std::string wanted = flush ? "wal" : "memory";
      std::string journal;
      if ((rc = RunOne(handle, ("PRAGMA journal_mode=" + wanted).c_str(), &journal)) != SQLITE_OK) {
        return Failed(handle, rc);
      }
      if (journal != wanted) {
        return {Outcome::kUnavailable,
                "no " + std::string(flush ? "write-ahead log" : "journal in memory") +
                    " (journal mode " + journal + ")"};
      }
      // A commit in WAL mode has been written to the log file before COMMIT returns; NORMAL only
      // leaves out the fsync, which guards against power loss, not against the process being
      // killed: the kernel already holds the bytes. A save therefore survives kill -9 at any
      // moment after Save() returns, and costs no disk flush (only checkpoints flush).
      if (flush && (rc = RunOne(handle, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
        return Failed(handle, rc);
      }
      std::string create =
          "BEGIN;"
          "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
          "PRAGMA application_id=" +
          std::to_string(kApplicationId) +
          ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
      if (fresh &&
          (rc = sqlite3_exec(handle, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Failed(handle, rc);
      }
    }

    Attempt loaded = Load(values, dirty);
    if (loaded.outcome != Outcome::kOk) return loaded;
    if (readOnly) {
      Close(true);
      return {};
    }
    if ((rc = put.Prepare(handle, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)")) !=
            SQLITE_OK ||
        (rc = erase.Prepare(handle, "DELETE FROM kv WHERE key = ?1")) != SQLITE_OK ||
        (rc = clear.Prepare(handle, "DELETE FROM kv")) != SQLITE_OK) {
      return Failed(handle, rc);
    }
    return {};
  }

  Attempt Load(StoreMedium::Entries& values, StoreMedium::Changes& dirty) {
    Statement rows;
    int rc = rows.Prepare(handle, "SELECT key, value FROM kv");
    // Our header mark with no usable table is a damaged store, not a missing one.
    if (rc != SQLITE_OK) {
      Attempt failed = Failed(handle, rc);
      if ((rc & 0xff) == SQLITE_ERROR) failed.outcome = Outcome::kNotAStore;
      return failed;
    }
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      std::string key = ColumnText(rows.get(), 0);
      switch (sqlite3_column_type(rows.get(), 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 wide = sqlite3_column_int64(rows.get(), 1);
          auto narrow = static_cast<std::int32_t>(
              std::clamp<sqlite3_int64>(wide, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()));
          if (narrow != wide) {
            Log::Error("store: key \"" + key + "\" holds " + std::to_string(wide) +
                       ", outside 32 bits; clamped to " + std::to_string(narrow));
            dirty[key] = true;
          }
          values[key] = narrow;
          break;
        }
        case SQLITE_TEXT:
          values[key] = ColumnText(rows.get(), 1);
          break;
        default:
          Log::Error("store: key \"" + key + "\" holds neither an integer nor a string; dropped");
          dirty[key] = false;
          break;
      }
    }
    return rc == SQLITE_DONE ? Attempt{} : Failed(handle, rc);
  }

  // One transaction: all of it reaches the file, or none of it.
  bool Write(const StoreMedium::Entries& values, const StoreMedium::Changes& dirty, bool clearAll,
             std::string& error) {
    int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && clearAll) rc = Step(clear.get());
    for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) {
      const auto& [key, present] = *it;
      if (!present) {
        rc = BindText(erase.get(), 1, key);
        if (rc == SQLITE_OK) rc = Step(erase.get());
        continue;
      }
      const StoreMedium::Value& value = values.at(key);
      rc = BindText(put.get(), 1, key);
      if (rc == SQLITE_OK) {
        rc = std::holds_alternative<std::int32_t>(value)
                 ? sqlite3_bind_int(put.get(), 2, std::get<std::int32_t>(value))
                 : BindText(put.get(), 2, std::get<std::string>(value));
      }
      if (rc == SQLITE_OK) rc = Step(put.get());
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    busy = (rc & 0xff) == SQLITE_BUSY;
    if (rc == SQLITE_OK) return true;
    error = sqlite3_errmsg(handle);
    if (!sqlite3_get_autocommit(handle)) {
      sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return false;
  }

  static int Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

// The SQLite file under a store: opened (or moved aside and made anew) at construction.
class SqliteFile final : public StoreMedium {
 public:
  SqliteFile(fs::path file, bool flush);
  ~SqliteFile() override {
    db_.Close(false);
    if (lock_ >= 0) ::close(lock_);
  }

  void Load(Entries& values, Changes& changes) override {
    values = std::move(values_);
    changes = std::move(dirty_);
  }
  bool Writable() const override { return db_.handle != nullptr && !heldElsewhere_; }
  bool HeldElsewhere() const override { return heldElsewhere_; }
  bool Write(const Entries& values, const Changes& changes, bool clearAll,
             std::string& error) override {
    return db_.Write(values, changes, clearAll, error);
  }
  bool Busy() const override { return db_.busy; }
  void WaitWhenBusy(std::chrono::milliseconds wait) override {
    if (db_.handle) sqlite3_busy_timeout(db_.handle, static_cast<int>(wait.count()));
  }
  fs::path Location() const override { return file_; }

 private:
  // Loads what the file holds without writing to it, with the companions if SQLite can make
  // them, else without; leaves the store empty when neither way reads it.
  void OpenForReading();

  fs::path file_;
  Db db_;
  Entries values_;
  Changes dirty_;
  int lock_ = -1;  // descriptor of FILE.lock, locked while this copy may write
  bool heldElsewhere_ = false;
};

SqliteFile::SqliteFile(fs::path file, bool flush) : file_(std::move(file)) {
  db_.flush = flush;
  lock_ = TakeLock(file_, heldElsewhere_);
  if (heldElsewhere_) {
    Log::Error("store: " + file_.string() +
               " is in use by another copy of the game; this one runs without saving");
    OpenForReading();
    return;
  }
  std::error_code ec;
  if (fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0 && !ec) {
    // What a crash before the first save, or a full disk, can leave: said, as nothing is lost.
    Log::Info("store: " + file_.string() + " is empty; taken as a new store");
  }
  std::vector<bool> companions = CompanionsPresent(file_);
  Attempt attempt = db_.Open(file_, Db::Mode::kWrite, values_, dirty_);
  if (attempt.outcome == Outcome::kNotAStore) {
    db_.Close(true);
    values_.clear();
    dirty_.clear();
    fs::path aside;
    std::string error;
    if (MoveAside(file_, companions, aside, error)) {
      Log::Error("store: " + file_.string() + " is not a readable store (" + attempt.why +
                 "); moved aside to " + aside.string() + ", starting empty");
      attempt = db_.Open(file_, Db::Mode::kWrite, values_, dirty_);
    } else {
      Log::Error("store: " + file_.string() + " is not a readable store (" + attempt.why +
                 ") and cannot be moved aside to " + aside.string() + " (" + error +
                 "); starting empty, changes kept in memory only");
      return;
    }
  }
  if (attempt.outcome == Outcome::kOk) return;

  db_.Close(true);
  values_.clear();
  dirty_.clear();
  Log::Error("store: cannot write " + file_.string() + " (" + attempt.why +
             "); changes kept in memory only");
  // What the file holds is still shown, so that progress does not look lost.
  OpenForReading();
}

void SqliteFile::OpenForReading() {
  for (Db::Mode mode : {Db::Mode::kRead, Db::Mode::kReadImmutable}) {
    if (db_.Open(file_, mode, values_, dirty_).outcome == Outcome::kOk) return;
    db_.Close(true);
    values_.clear();
    dirty_.clear();
  }
}

}  // namespace

std::unique_ptr<StoreMedium> OpenSqliteFile(std::filesystem::path file, bool flush) {
  return std::make_unique<SqliteFile>(std::move(file), flush);
}

Store::Store(std::filesystem::path file) : Store(OpenSqliteFile(std::move(file))) {}

}  // namespace lf
