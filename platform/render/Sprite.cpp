#include "platform/render/Sprite.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/data/JsonText.h"
#include "platform/render/SpriteIndex.h"

namespace lf {

// The outputs stay untouched when the file is short or its header does not match, but a zero size
// is written to them before false is returned.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
  static constexpr std::array<unsigned char, 8> signature = {0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1A, '\n'};
  if (!std::equal(signature.begin(), signature.end(), h.begin())) return false;
  // The first chunk's type follows the 8-byte signature and a 4-byte length, hence offset 12; its
  // data starts at 16 with the width, then the height, both big-endian.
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

// Both comparisons are strict: 1.5 picks the dense file and 0.5 the half one, while exactly 1.3 or
// 0.6 stays with `file`, as does a scale whose density is absent.
const std::filesystem::path& Sprite::FileFor(float scale) const {
  if (scale > kDenseScale && !denseFile.empty()) return denseFile;
  if (scale < kHalfScale && !halfFile.empty()) return halfFile;
  return file;
}

void Sprite::RegisterKind(AssetDatabase& db) {
  // The build's index of picture sizes, read with the first sprite.
  auto index = std::make_shared<std::optional<SpriteIndex>>();
  db.RegisterKind(
      std::string(kAssetKind),
      [index](AssetDatabase& d, const std::string& name,
              std::string& error) -> std::unique_ptr<Asset> {
        const std::filesystem::path& assets = d.folders().assets;
        if (!*index) *index = SpriteIndex::Load(assets);
        // The size the index records for the picture while it is the file indexed, else the
        // one its file says.
        auto sizeOf = [&](std::string_view folder, const std::filesystem::path& file,
                          const std::optional<FileStamp>& stamp, int& width, int& height) {
          if (!stamp) return false;
          const std::string picture = std::string(folder) + "/" + name + ".png";
          if (auto size = (*index)->SizeOf(picture, *stamp)) {
            width = size->width;
            height = size->height;
            return true;
          }
          return ReadPngSize(file, width, height);
        };
        auto sprite = std::make_unique<Sprite>();
        std::optional<FileStamp> stamps[3];
        std::filesystem::path* files[3] = {&sprite->file, &sprite->denseFile, &sprite->halfFile};
        for (std::size_t i = 0; i < 3; ++i) {
          std::filesystem::path path = assets / SpriteIndex::kFolders[i] / (name + ".png");
          stamps[i] = StampOf(path);
          // A target may ship fewer densities (the browser's download is kept small); the
          // reference one is named even when missing, for the error.
          if (stamps[i] || i == 0) *files[i] = std::move(path);
        }
        if (sizeOf(SpriteIndex::kFolders[0], sprite->file, stamps[0], sprite->widthPx,
                   sprite->heightPx)) {
          return sprite;
        }
        // Soft art ships at half density only: that picture serves every size.
        if (sizeOf(SpriteIndex::kFolders[2], sprite->halfFile, stamps[2], sprite->widthPx,
                   sprite->heightPx)) {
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
