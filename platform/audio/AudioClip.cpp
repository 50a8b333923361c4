/*
 * Finds how long a sound file plays by reading a few of its bytes, with no decoding, and registers
 * the loader that makes clips from asset names. The loader settles on a WAV or an Ogg path, then
 * runs the reader for that format. Each reader sets the length and returns true, or returns false,
 * and then the loader drops the clip and reports an error.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/data/JsonText.h"

namespace lf {

bool ReadWavLength(const std::filesystem::path& file, double& seconds) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return false;
  }
  std::uint32_t byteRate = 0;
  // Chunks this loop does not know are skipped. A file that runs out before its data chunk ends
  // the loop through the failed read.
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
      // Chunks are padded to an even length: a size of 17 leaves 1 byte to skip and 1 of padding.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (byteRate == 0) return false;
      // For example, 352800 bytes at 176400 bytes a second last 2 seconds.
      seconds = static_cast<double>(size) / byteRate;
      return true;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
}

namespace {

// Works from the highest byte down, so the host's byte order does not matter: 44 AC 00 00 in hex
// gives 44100.
std::uint64_t LittleEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

bool ReadOggLength(const std::filesystem::path& file, double& seconds) {
  std::ifstream in(file, std::ios::binary);
  // The first page holds the identification header alone: "OggS", 27 bytes, one segment's
  // length, then "\x01vorbis", the version, the channels and the rate.
  unsigned char first[28 + 16];
  if (!in.read(reinterpret_cast<char*>(first), sizeof first) ||
      std::memcmp(first, "OggS", 4) != 0 || first[26] != 1 ||
      std::memcmp(first + 28, "\x01vorbis", 7) != 0) {
    return false;
  }
  const std::uint64_t rate = LittleEndian(first + 28 + 12, 4);
  if (rate == 0) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // An Ogg page is at most 65307 bytes, so 64 KiB from the end takes in the whole last page.
  const std::streamoff tail = std::min<std::streamoff>(size, 65536);
  std::string end(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(end.data(), static_cast<std::streamsize>(tail))) return false;
  const std::size_t last = end.rfind("OggS");
  // The sample position is 8 bytes at offset 6 of the page, so 14 bytes must be there to read.
  if (last == std::string::npos || last + 14 > end.size()) return false;
  const std::uint64_t samples =
      LittleEndian(reinterpret_cast<const unsigned char*>(end.data()) + last + 6, 8);
  seconds = static_cast<double>(samples) / static_cast<double>(rate);
  return true;
}

void AudioClip::RegisterKind(AssetDatabase& db) {
  db.RegisterKind(
      std::string(kAssetKind),
      [](AssetDatabase& d, const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
        auto clip = std::make_unique<AudioClip>();
        const std::filesystem::path wav = d.folders().assets / "sounds" / (name + ".wav");
        clip->file = wav;
        std::error_code ec;
        // An error while looking counts as no WAV file, and the Ogg one is tried.
        if (!std::filesystem::exists(wav, ec)) clip->file.replace_extension(".ogg");
        if (!(clip->file.extension() == ".ogg" ? ReadOggLength(clip->file, clip->length)
                                               : ReadWavLength(clip->file, clip->length))) {
          error = "unknown audio clip '" + Excerpt(name) + "' (no " + wav.string() + ")";
          return nullptr;
        }
        return clip;
      });
}

}  // namespace lf
