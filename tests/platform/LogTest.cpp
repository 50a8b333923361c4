#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

}  // namespace
}  // namespace lf
