// Sprites: pictures drawn by hand as SVG and rasterised at build time. 100 pixels of the
// reference density are one world unit; the pivot is the picture's centre.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/data/Asset.h"
#include "platform/math/Math.h"

namespace lf {

class AssetDatabase;

class Sprite final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "sprite";
  static constexpr float kPixelsPerUnit = 100.0f;

  int widthPx = 0, heightPx = 0;    // at the reference density
  std::filesystem::path file;       // reference density
  std::filesystem::path denseFile;  // twice the density, for dense screens (may be absent)
  std::filesystem::path halfFile;   // half the density, for small screens (may be absent)

  // The picture to draw at `scale` times the reference size.
  const std::filesystem::path& FileFor(float scale) const;

  // The sprite's bounds at scale 1, in world units.
  Vector2 Size() const {
    return {static_cast<float>(widthPx) / kPixelsPerUnit,
            static_cast<float>(heightPx) / kPixelsPerUnit};
  }

  static void RegisterKind(AssetDatabase& db);
};

// Width and height from a PNG file's header, without decoding it.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace lf
