// The sizes of the built pictures, written by the asset build beside them (ASSETS/sprites.index)
// so that loading a sprite does not open its picture to learn its size. One line a picture,
// WIDTH HEIGHT BYTES MODIFIED_NS PICTURE, the picture named from the asset folder
// ("sprites@2x/ball_default.png"). An entry counts only while its picture has the length and the
// modification time it records (FileStamp::Matches): a picture changed since, or one with no
// entry, has its size read from its file, never taken from the index.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

// What tells one version of a file from another without reading it.
struct FileStamp {
  std::uintmax_t bytes = 0;
  std::int64_t modifiedNs = 0;
  // Whether `now` is the file this stamp was taken of: the same length and modification time,
  // or that time cut to the second, as an install or a package keeps it.
  bool Matches(const FileStamp& now) const;
};

// The stamp of a regular file (links followed), or none.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

class SpriteIndex {
 public:
  static constexpr std::string_view kFileName = "sprites.index";
  // The folders of the asset folder that hold pictures, one for each density.
  static constexpr std::string_view kFolders[] = {"sprites", "sprites@2x", "sprites@0.5x"};

  struct Size {
    int width = 0, height = 0;
  };

  // The index of `assetDir`: empty when there is none or it cannot be read.
  static SpriteIndex Load(const std::filesystem::path& assetDir);
  // Indexes every picture of the picture folders of `assetDir` and writes the index there.
  static bool Write(const std::filesystem::path& assetDir, std::string& error);
  // One line for each picture of `assetDir` whose size would be read from its file: its entry
  // is missing or stale (or the whole index is).
  static std::vector<std::string> Check(const std::filesystem::path& assetDir);

  // The size recorded for `picture` when its entry is for the file `stamp` describes.
  std::optional<Size> SizeOf(std::string_view picture, const FileStamp& stamp) const;

 private:
  struct Entry {
    Size size;
    FileStamp stamp;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  bool read_ = false;  // an index file was there and read
};

}  // namespace lf
