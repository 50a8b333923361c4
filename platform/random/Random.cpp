#include "platform/random/Random.h"

#include <random>

namespace lf {
namespace {

std::mt19937_64& Generator() {
  static thread_local std::mt19937_64 engine{0};
  return engine;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 64 random bits onto the span without the bias of a modulo worth noting.
  auto pick =
      static_cast<std::uint64_t>((static_cast<unsigned __int128>(Generator()()) * span) >> 64);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::Range(float minInclusive, float maxInclusive) {
  constexpr std::uint64_t kSteps = (1ull << 24) - 1;
  float u = static_cast<float>(Generator()() >> 40) / static_cast<float>(kSteps);
  return minInclusive + (maxInclusive - minInclusive) * u;
}

}  // namespace lf
