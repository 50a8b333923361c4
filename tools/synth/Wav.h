// 16-bit PCM WAV encoding of rendered audio.
#pragma once

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace linefall::synth {

// Builds the clip in memory as a 44-byte header followed by the samples in their interleaved
// order; both lambdas append to one buffer, so the call order is the byte layout.
inline std::vector<std::uint8_t> EncodeWav(const Audio& audio) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + audio.samples.size() * 2);
  // Low byte first whatever the host's byte order: 44100 (0xAC44) in four bytes becomes 44 AC 00
  // 00.
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&bytes](const char* text) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
  };
  const std::uint32_t channels = static_cast<std::uint32_t>(audio.channels);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
  tag("RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // integer PCM
  put(channels, 2);
  put(kSampleRate, 4);
  put(kSampleRate * channels * 2, 4);
  put(channels * 2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (float s : audio.samples) {
    // Clamping before scaling keeps overshoots from wrapping in the 16-bit cast; -1 gives -32767,
    // so both polarities scale alike.
    long value = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
    put(static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFFu, 2);
  }
  return bytes;
}

}  // namespace linefall::synth
