// Audio clips: WAV files synthesised at build time from the recipes in assets/sounds.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/content/Asset.h"

namespace lf {

class AssetDatabase;

class AudioClip final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "clip";

  std::filesystem::path file;
  double length = 0;  // seconds

  static void RegisterKind(AssetDatabase& db);
};

// The playing time of a PCM WAV file, from its header.
bool ReadWavLength(const std::filesystem::path& file, double& seconds);

}  // namespace lf
