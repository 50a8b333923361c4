#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace lf {

bool ReadWavLength(const std::filesystem::path& file, double& seconds) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return false;
  }
  std::uint32_t byteRate = 0;
  for (;;) {
    char id[4];
    unsigned char sizeBytes[4];
    if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(sizeBytes), 4)) return false;
    std::uint32_t size = sizeBytes[0] | (sizeBytes[1] << 8) | (sizeBytes[2] << 16) |
                         (static_cast<std::uint32_t>(sizeBytes[3]) << 24);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return false;
      byteRate =
          fmt[8] | (fmt[9] << 8) | (fmt[10] << 16) | (static_cast<std::uint32_t>(fmt[11]) << 24);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (byteRate == 0) return false;
      seconds = static_cast<double>(size) / byteRate;
      return true;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
}

void AudioClip::RegisterKind(AssetDatabase& db) {
  db.RegisterKind(
      std::string(kAssetKind),
      [](AssetDatabase& d, const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
        auto clip = std::make_unique<AudioClip>();
        clip->file = d.folders().assets / "sounds" / (name + ".wav");
        if (!ReadWavLength(clip->file, clip->length)) {
          error = "unknown audio clip '" + name + "' (no " + clip->file.string() + ")";
          return nullptr;
        }
        return clip;
      });
}

}  // namespace lf
