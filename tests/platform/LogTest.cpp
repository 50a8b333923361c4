#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEngine.h"

namespace lf {
namespace {

TEST(Log, KeepsLinesFromEveryThreadInMemory) {
  Log::Echo(false);
  Log::Clear();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 100; ++i) (t % 2 ? Log::Error("e") : Log::Info("i"));
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(Log::Count(), 400u);
  Log::Clear();
  Log::Echo(true);
}

// The terminal shows warnings and errors; plain lines only when asked for. Memory and the file
// keep every line with its level.
TEST(Log, TheTerminalShowsPlainLinesOnlyWhenAskedFor) {
  test::TempDir dir;
  Log::Clear();
  Log::OpenFile(dir.path() / "log.txt");
  auto writeAll = [] {
    ::testing::internal::CaptureStderr();
    Log::Info("routine");
    Log::Warning("degraded");
    Log::Error("broken");
    return ::testing::internal::GetCapturedStderr();
  };
  EXPECT_EQ(writeAll(), "[warning] degraded\n[error] broken\n");
  Log::EchoInfo(true);
  EXPECT_EQ(writeAll(), "routine\n[warning] degraded\n[error] broken\n");
  Log::EchoInfo(false);
  Log::Echo(false);
  EXPECT_EQ(writeAll(), "");
  Log::Echo(true);
  Log::CloseFile();

  EXPECT_EQ(Log::Lines().size(), 9u);
  std::ifstream file(dir.path() / "log.txt");
  std::vector<std::string> marks;
  for (std::string line; std::getline(file, line);) marks.push_back(line.substr(20));
  EXPECT_EQ(marks, (std::vector<std::string>{"routine", "WARNING degraded", "ERROR broken",
                                             "routine", "WARNING degraded", "ERROR broken",
                                             "routine", "WARNING degraded", "ERROR broken"}));
  Log::Clear();
}

// A long session must not grow memory line by line: memory keeps the most recent lines, says
// how many it let go, and the file still gets every line.
TEST(Log, KeepsTheMostRecentLinesInMemoryAndEveryLineInTheFile) {
  test::TempDir dir;
  Log::Echo(false);
  Log::Clear();
  Log::OpenFile(dir.path() / "log.txt");
  const std::size_t extra = 7;
  for (std::size_t i = 0; i < Log::kKeptLines + extra; ++i) Log::Info("line " + std::to_string(i));
  Log::CloseFile();

  const std::vector<std::string> lines = Log::Lines();
  EXPECT_EQ(Log::Count(), Log::kKeptLines);
  ASSERT_EQ(lines.size(), Log::kKeptLines);
  EXPECT_EQ(lines.front(), "line " + std::to_string(extra)) << "oldest kept first";
  EXPECT_EQ(lines.back(), "line " + std::to_string(Log::kKeptLines + extra - 1));
  EXPECT_EQ(Log::Dropped(), extra);

  std::ifstream file(dir.path() / "log.txt");
  std::size_t written = 0;
  for (std::string line; std::getline(file, line);) ++written;
  EXPECT_EQ(written, Log::kKeptLines + extra);

  Log::Clear();
  EXPECT_EQ(Log::Dropped(), 0u);
  Log::Echo(true);
}

// The file is held to its size: full, it moves aside to FILE.1 and a new one starts, at a reopen
// as in a run, and the two hold the newest lines in order, none skipped at the seam.
TEST(Log, AFullFileMovesAsideAndTheNewestLinesAreKept) {
  test::TempDir dir;
  Log::Echo(false);
  Log::Clear();
  constexpr std::uintmax_t kCap = 2000;
  const auto file = dir.path() / "log.txt";
  constexpr int kLines = 300;
  for (int run = 0; run < 2; ++run) {
    Log::OpenFile(file, kCap);
    for (int i = run * kLines / 2; i < (run + 1) * kLines / 2; ++i) {
      Log::Info("line " + std::to_string(i));
    }
    Log::CloseFile();
    Log::Clear();
  }
  std::vector<std::string> lines = test::ReadLines(PreviousFile(file));
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : test::ReadLines(file)) lines.push_back(line);
  for (const auto& f : {file, PreviousFile(file)}) {
    EXPECT_LE(std::filesystem::file_size(f), kCap + 40);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = kLines - static_cast<int>(lines.size() - i);
    EXPECT_EQ(lines[i].substr(20), "line " + std::to_string(line));
  }
  Log::Echo(true);
}

}  // namespace
}  // namespace lf
