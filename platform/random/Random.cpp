#include "platform/random/Random.h"

namespace lf {

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 64 random bits onto the span without the bias of a modulo worth noting.
  auto pick = static_cast<std::uint64_t>((static_cast<unsigned __int128>(engine_()) * span) >> 64);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
  constexpr std::uint64_t kSteps = (1ull << 24) - 1;
  float u = static_cast<float>(engine_() >> 40) / static_cast<float>(kSteps);
  return minInclusive + (maxInclusive - minInclusive) * u;
}

RandomStream& Random::Global() {
  static thread_local RandomStream stream;
  return stream;
}

}  // namespace lf
