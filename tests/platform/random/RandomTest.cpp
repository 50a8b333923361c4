/*
 * Checks the bounds, spread and repeatability of draws from a generator that is seeded through
 * static calls and so shared; both tests seed it before drawing, which makes them repeatable in
 * any order.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace lf {
namespace {

TEST(Random, IntegerRangesExcludeTheTopAndRealRangesIncludeBothEnds) {
  Random::Seed(3);
  std::map<int, int> seen;
  for (int i = 0; i < 30000; ++i) seen[Random::Range(-10, 10)]++;
  EXPECT_EQ(seen.begin()->first, -10);
  EXPECT_EQ(seen.rbegin()->first, 9);
  EXPECT_EQ(seen.size(), 20u);
  // 30000 draws over 20 values average 1500 each; 200 is over five standard deviations (about 38
  // each).
  for (auto [value, count] : seen) EXPECT_NEAR(count, 1500, 200) << value;

  // These start outside 0.2..0.4 and the wrong way round, so the first draw replaces both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float f = Random::Range(0.2f, 0.4f);
    ASSERT_GE(f, 0.2f);
    ASSERT_LE(f, 0.4f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_LT(lo, 0.2001f);
  EXPECT_GT(hi, 0.3999f);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its start";
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  auto draws = [](std::uint64_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 10; ++i)
      out.push_back(static_cast<float>(Random::Range(0, 100)) + Random::Range(0.0f, 1.0f));
    return out;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));
}

}  // namespace
}  // namespace lf
