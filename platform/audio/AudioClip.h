// Audio clips: WAV files synthesised at build time from the recipes in assets/sounds, or the
// same sounds as Ogg Vorbis where a target ships them compressed (the browser build).
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/data/Asset.h"

namespace lf {

class AssetDatabase;

class AudioClip final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "clip";

  // Clips at least this long (the music tracks) are played from their file as they go, not
  // decoded whole beforehand: a 40 s track is 7 MB of samples.
  static constexpr double kStreamedFrom = 10;

  std::filesystem::path file;
  double length = 0;  // seconds
  bool Streamed() const { return length >= kStreamedFrom; }

  static void RegisterKind(AssetDatabase& db);
};

// The playing time of a PCM WAV file, from its header.
bool ReadWavLength(const std::filesystem::path& file, double& seconds);
// The playing time of an Ogg Vorbis file: its last page's sample position over the rate in its
// first page.
bool ReadOggLength(const std::filesystem::path& file, double& seconds);

}  // namespace lf
