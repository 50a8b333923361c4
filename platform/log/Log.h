// The engine's log: plain lines, warnings and error lines, safe to write from any thread. Every
// line goes to the log file and the most recent lines are kept in memory for the state dump; the
// terminal (stderr, unless silenced) shows warnings and errors, and plain lines only when asked
// for, so that a routine run does not bury what went wrong under what went right.
//
// Each engine keeps a log of its own (its lines, its file), so that two engines in one process,
// each on a thread of its own, never write into each other's; a thread writes to the log it was
// given (Use), and work an executor starts writes to the log of the thread that started it.
// Threads no engine runs write to the process's own log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Rotation.h"

namespace lf {

class LogBook;

class Log {
 public:
  using Book = std::shared_ptr<LogBook>;
  // A new log for an engine: it starts with the lines of the calling thread's log (those written
  // before the engine began) and shows on the terminal what that one shows.
  static Book Begin();
  // The log the calling thread writes to from now on; none: the process's own.
  static void Use(Book book);
  // The calling thread's log (none when it writes to the process's own).
  static Book Current();

  // Lines kept in memory; older ones are let go (the log file and the one moved aside before it
  // keep them).
  static constexpr std::size_t kKeptLines = 5000;

  static void Info(std::string_view line);
  // Something is missing or degraded and the game carries on without it.
  static void Warning(std::string_view line);
  static void Error(std::string_view line);

  // The rest applies to the calling thread's log.
  // Opens (appending) the log file; lines written before it was opened are written to it too.
  // Once the file holds `cap` bytes it is moved aside to FILE.1 and a new one started.
  static void OpenFile(const std::filesystem::path& file, std::uintmax_t cap = kRotatedFileBytes);
  static void CloseFile();
  static void Echo(bool toStderr);
  // Whether plain lines reach stderr too (off by default); warnings and errors do while echoing.
  static void EchoInfo(bool toStderr);

  // The kept lines since launch (or the last Clear), oldest first, without level marks.
  static std::vector<std::string> Lines();
  static std::size_t Count();
  // Lines let go from memory since launch (or the last Clear) to keep within kKeptLines.
  static std::size_t Dropped();
  static void Clear();
};

// The calling thread writes to `book` while this lives, then to the log it wrote to before (a
// continuation that runs on another's thread writes to the log of the engine that asked).
class LogScope {
 public:
  explicit LogScope(Log::Book book) : before_(Log::Current()) { Log::Use(std::move(book)); }
  ~LogScope() { Log::Use(std::move(before_)); }
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  Log::Book before_;
};

}  // namespace lf
