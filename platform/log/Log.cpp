#include "platform/log/Log.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace lf {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<bool> errors;
  std::ofstream file;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

void WriteLine(std::string_view line, bool error) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.emplace_back(line);
  s.errors.push_back(error);
  if (s.echo) {
    std::cerr << (error ? "[error] " : "") << line << '\n';
  }
  if (s.file.is_open()) {
    s.file << Stamp() << (error ? " ERROR " : " ") << line << '\n';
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
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) return;
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    s.file << Stamp() << (s.errors[i] ? " ERROR " : " ") << s.lines[i] << '\n';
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
  return s.lines;
}

std::size_t Log::Count() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lines.size();
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
  s.errors.clear();
}

}  // namespace lf
