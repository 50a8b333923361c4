/*
 * Writes each line, under its book's lock, to memory, to stderr when echoing and to the file when
 * one is open. The static functions reach their book through State(): the one installed on the
 * calling thread with Use(), else a single book shared by the whole process. Begin() only makes a
 * book, so nothing is written to it until a thread is given it.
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

// The values index kMarks, so both must keep the same order.
enum class Level { Info, Warning, Error };

struct Entry {
  std::string line;
  Level level = Level::Info;
};

}  // namespace

// The mutex guards every other field; path and cap are remembered so that WriteLine can rotate the
// file by itself.
class LogBook {
 public:
  std::mutex mutex;
  Recent<Entry> entries{Log::kKeptLines};
  std::ofstream file;
  std::filesystem::path path;
  std::uintmax_t cap = kRotatedFileBytes, bytes = 0;
  bool echo = true;
  bool echoInfo = false;
};

namespace {

thread_local Log::Book currentBook;

LogBook& State() {
  if (currentBook) return *currentBook;
  // Built on first use, which C++ makes safe when several threads arrive together.
  static LogBook process;
  return process;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// How a line of each level is marked: in the file between its time stamp and its text, on the
// terminal before its text.
struct Marks {
  const char* file;
  const char* terminal;
};
constexpr Marks kMarks[] = {{" ", ""}, {" WARNING ", "[warning] "}, {" ERROR ", "[error] "}};

const char* FileMark(Level level) { return kMarks[static_cast<int>(level)].file; }
const char* TerminalMark(Level level) { return kMarks[static_cast<int>(level)].terminal; }

void WriteLine(std::string_view line, Level level) {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  s.entries.Push({std::string(line), level});
  if (s.echo && (level != Level::Info || s.echoInfo)) {
    std::cerr << TerminalMark(level) << line << '\n';
  }
  if (s.file.is_open()) {
    // Checked before writing, so a file may pass its cap by part of one line: with cap 100 and 90
    // bytes held, a 30-byte line makes 120, and the next line rotates first.
    if (s.bytes >= s.cap) {
      s.file.close();
      RotateWhenFull(s.path, s.cap);
      s.file.open(s.path, std::ios::app);
      s.bytes = 0;
    }
    const std::string text = Stamp() + FileMark(level) + std::string(line) + '\n';
    s.file << text;
    // Flushed line by line, so the size on disk that RotateWhenFull reads keeps up with bytes.
    s.file.flush();
    s.bytes += text.size();
  }
}

}  // namespace

Log::Book Log::Begin() {
  auto book = std::make_shared<LogBook>();
  LogBook& s = State();
  // Only the caller's book needs locking; the new one is not shared yet.
  std::lock_guard lock(s.mutex);
  for (const Entry& entry : s.entries) book->entries.Push(entry);
  book->echo = s.echo;
  book->echoInfo = s.echoInfo;
  return book;
}

void Log::Use(Book book) { currentBook = std::move(book); }
Log::Book Log::Current() { return currentBook; }

void Log::Info(std::string_view line) { WriteLine(line, Level::Info); }
void Log::Warning(std::string_view line) { WriteLine(line, Level::Warning); }
void Log::Error(std::string_view line) { WriteLine(line, Level::Error); }

void Log::OpenFile(const std::filesystem::path& file, std::uintmax_t cap) {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
  RotateWhenFull(file, cap);
  s.file.open(file, std::ios::app);
  // On failure the book goes on without a file, keeping its lines in memory.
  if (!s.file.is_open()) return;
  s.path = file;
  s.cap = cap;
  std::error_code ec;
  // Starts from what the file already holds, so the cap counts earlier runs too.
  s.bytes = std::filesystem::file_size(file, ec);
  for (const Entry& entry : s.entries) {
    // Entries keep no time of their own, so these lines carry the time of opening.
    const std::string text = Stamp() + FileMark(entry.level) + entry.line + '\n';
    s.file << text;
    s.bytes += text.size();
  }
  s.file.flush();
}

void Log::CloseFile() {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
}

void Log::Echo(bool toStderr) {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = toStderr;
}

void Log::EchoInfo(bool toStderr) {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  s.echoInfo = toStderr;
}

std::vector<std::string> Log::Lines() {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> lines;
  lines.reserve(s.entries.Size());
  for (const Entry& entry : s.entries) lines.push_back(entry.line);
  return lines;
}

std::size_t Log::Count() {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries.Size();
}

std::size_t Log::Dropped() {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries.Dropped();
}

void Log::Clear() {
  LogBook& s = State();
  std::lock_guard lock(s.mutex);
  s.entries.Clear();
}

}  // namespace lf
