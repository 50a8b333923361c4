/*
 * Sends each line to a bounded memory record, to stderr and to an open file, all under one mutex,
 * so lines from different threads never mix. The shared state is built on first use, and every
 * public method reaches it through State() and takes the lock itself.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

#include "platform/log/Recent.h"

namespace lf {
namespace {

struct Entry {
  std::string line;
  bool error = false;
};

struct LogState {
  std::mutex mutex;
  Recent<Entry> entries{Log::kKeptLines};
  std::ofstream file;
  bool echo = true;
};

// A function-local static is initialised once even if threads race to it, and is ready for lines
// logged during static initialisation.
LogState& State() {
  static LogState state;
  return state;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // The _r form fills the caller's tm instead of a buffer shared by the process.
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

void WriteLine(std::string_view line, bool error) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.entries.Push({std::string(line), error});
  if (s.echo) {
    std::cerr << (error ? "[error] " : "") << line << '\n';
  }
  if (s.file.is_open()) {
    s.file << Stamp() << (error ? " ERROR " : " ") << line << '\n';
    // Flushed per line so that a crash loses nothing already logged.
    s.file.flush();
  }
}

}  // namespace

void Log::Info(std::string_view line) { WriteLine(line, false); }
void Log::Error(std::string_view line) { WriteLine(line, true); }

void Log::OpenFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
  // A successful open also clears the fail bit that closing an unopened stream sets.
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) return;
  // Replays what memory still holds, stamped with the time of opening since an Entry stores none.
  // After 5200 lines, the latest 5000 are copied.
  for (const Entry& entry : s.entries) {
    s.file << Stamp() << (entry.error ? " ERROR " : " ") << entry.line << '\n';
  }
  s.file.flush();
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
}

void Log::Echo(bool toStderr) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = toStderr;
}

std::vector<std::string> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> lines;
  lines.reserve(s.entries.Size());
  for (const Entry& entry : s.entries) lines.push_back(entry.line);
  return lines;
}

std::size_t Log::Count() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries.Size();
}

std::size_t Log::Dropped() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries.Dropped();
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.entries.Clear();
}

}  // namespace lf
