// Randomness. Random is the one process-wide stream of a run, seeded from the command line
// (--seed) so that a run can be repeated draw for draw. A RandomStream is a stream of its own,
// for a part of the game that must draw the same whatever else drew before it (a level's
// movers draw from their level's stream, seeded by the level).
#pragma once

#include <cstdint>
#include <random>

namespace lf {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // A whole number from minInclusive up to but excluding maxExclusive (minInclusive when the
  // range is empty).
  int Range(int minInclusive, int maxExclusive);
  // A real number from minInclusive to maxInclusive, both ends included.
  float Range(float minInclusive, float maxInclusive);

 private:
  std::mt19937_64 engine_{0};
};

class Random {
 public:
  // The run's stream (one per thread, so that engines on two threads do not share draws).
  static RandomStream& Global();

  static void Seed(std::uint64_t seed) { Global().Seed(seed); }
  static int Range(int minInclusive, int maxExclusive) {
    return Global().Range(minInclusive, maxExclusive);
  }
  static float Range(float minInclusive, float maxInclusive) {
    return Global().Range(minInclusive, maxInclusive);
  }
};

}  // namespace lf
