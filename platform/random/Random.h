// The one source of randomness of a run, seeded from the command line (--seed) so that a run
// can be repeated draw for draw.
#pragma once

#include <cstdint>

namespace lf {

class Random {
 public:
  static void Seed(std::uint64_t seed);

  // A whole number from minInclusive up to but excluding maxExclusive (minInclusive when the
  // range is empty).
  static int Range(int minInclusive, int maxExclusive);
  // A real number from minInclusive to maxInclusive, both ends included.
  static float Range(float minInclusive, float maxInclusive);
};

}  // namespace lf
