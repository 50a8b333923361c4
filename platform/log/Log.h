// The engine's log: plain lines, warnings and error lines, safe to write from any thread. Every
// line goes to the log file and the most recent lines are kept in memory for the state dump; the
// terminal (stderr, unless silenced) shows warnings and errors, and plain lines only when asked
// for, so that a routine run does not bury what went wrong under what went right.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Rotation.h"

namespace lf {

class Log {
 public:
  // Lines kept in memory; older ones are let go (the log file and the one moved aside before it
  // keep them).
  static constexpr std::size_t kKeptLines = 5000;

  static void Info(std::string_view line);
  // Something is missing or degraded and the game carries on without it.
  static void Warning(std::string_view line);
  static void Error(std::string_view line);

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

}  // namespace lf
