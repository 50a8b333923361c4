#include "platform/render/Sprite.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/content/JsonText.h"

namespace lf {

bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
  static constexpr std::array<unsigned char, 8> signature = {0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1A, '\n'};
  if (!std::equal(signature.begin(), signature.end(), h.begin())) return false;
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
  auto be32 = [&](int at) {
    return static_cast<int>((h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
  };
  width = be32(16);
  height = be32(20);
  return width > 0 && height > 0;
}

namespace {
// Beyond these, a picture of another density is sharper, or as sharp and lighter.
constexpr float kDenseScale = 1.3f;
constexpr float kHalfScale = 0.6f;
}  // namespace

const std::filesystem::path& Sprite::FileFor(float scale) const {
  if (scale > kDenseScale && !denseFile.empty()) return denseFile;
  if (scale < kHalfScale && !halfFile.empty()) return halfFile;
  return file;
}

void Sprite::RegisterKind(AssetDatabase& db) {
  db.RegisterKind(
      std::string(kAssetKind),
      [](AssetDatabase& d, const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
        auto sprite = std::make_unique<Sprite>();
        sprite->file = d.folders().assets / "sprites" / (name + ".png");
        // A target may ship fewer densities (the browser's download is kept small).
        std::error_code ec;
        for (auto [folder, other] : {std::pair{"sprites@2x", &sprite->denseFile},
                                     std::pair{"sprites@0.5x", &sprite->halfFile}}) {
          std::filesystem::path path = d.folders().assets / folder / (name + ".png");
          if (std::filesystem::exists(path, ec)) *other = std::move(path);
        }
        if (ReadPngSize(sprite->file, sprite->widthPx, sprite->heightPx)) return sprite;
        // Soft art ships at half density only: that picture serves every size.
        if (!sprite->halfFile.empty() &&
            ReadPngSize(sprite->halfFile, sprite->widthPx, sprite->heightPx)) {
          sprite->widthPx *= 2;
          sprite->heightPx *= 2;
          sprite->file = std::exchange(sprite->halfFile, {});
          return sprite;
        }
        error = "unknown sprite '" + Excerpt(name) + "' (no " + sprite->file.string() + ")";
        return nullptr;
      });
}

}  // namespace lf
