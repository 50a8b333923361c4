/*
 * Builds, reads and checks a text table of picture sizes keyed by picture path. Write walks the
 * picture folders and stores each PNG's size beside its file stamp; Load parses that table back
 * into a map; SizeOf answers from the map only when the caller's stamp matches the stored one.
 * Check walks the same folders and reports the pictures that SizeOf would refuse. Write and Check
 * both take their names from Pictures, so the keys compare equal, and Load must read the fields in
 * the order Write puts them.
 */
#include "platform/render/SpriteIndex.h"

#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/data/LocalFile.h"
#include "platform/render/Sprite.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// A few hundred pictures take a few dozen kilobytes.
constexpr std::size_t kMaxIndexBytes = 1 << 20;

// Reads one number and the blank after it from the front of `line`.
template <class T>
bool TakeNumber(std::string_view& line, T& out) {
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), out);
  // The end test comes first because a number that runs to the end of the line leaves nothing to
  // dereference. "120 64 " yields 120 and leaves "64 "; a number too large for T fails through ec.
  if (ec != std::errc() || end == line.data() + line.size() || *end != ' ') return false;
  line.remove_prefix(static_cast<std::size_t>(end - line.data()) + 1);
  return true;
}

// Every picture of the picture folders, named from the asset folder, with its file.
std::map<std::string, fs::path> Pictures(const fs::path& assetDir) {
  // Sorted by name, so the index lines do not depend on the order the file system lists them in.
  std::map<std::string, fs::path> out;
  std::error_code ec;
  for (std::string_view folder : SpriteIndex::kFolders) {
    const fs::path dir = assetDir / folder;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
      if (entry.is_regular_file(ec) && entry.path().extension() == ".png") {
        // Forward slashes on every platform, so that a key reads the same wherever it is made.
        out[entry.path().lexically_relative(assetDir).generic_string()] = entry.path();
      }
    }
  }
  return out;
}

}  // namespace

std::optional<FileStamp> StampOf(const fs::path& file) {
  struct stat s {};
  if (::stat(file.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
  // Widened to 64 bits before the multiplication: 5 s and 7 ns become 5'000'000'007.
  return FileStamp{static_cast<std::uintmax_t>(s.st_size),
                   static_cast<std::int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 +
                       static_cast<std::int64_t>(s.st_mtim.tv_nsec)};
}

bool FileStamp::Matches(const FileStamp& now) const {
  constexpr std::int64_t kSecond = 1'000'000'000;
  // Only `now` may be the cut time: a recorded 5'700'000'000 matches a present 5'000'000'000, but
  // not the other way round.
  return bytes == now.bytes &&
         (modifiedNs == now.modifiedNs ||
          (now.modifiedNs % kSecond == 0 && now.modifiedNs / kSecond == modifiedNs / kSecond));
}

SpriteIndex SpriteIndex::Load(const fs::path& assetDir) {
  SpriteIndex index;
  LocalFileError why;
  const std::optional<std::string> text = ReadLocalFile(assetDir / kFileName, kMaxIndexBytes, why);
  // read_ stays false here, which lets Check tell an absent index from an empty one.
  if (!text) return index;
  index.read_ = true;
  std::string_view rest = *text;
  while (!rest.empty()) {
    // A last line without a newline gives npos, cut here to the rest of the text; the step past
    // the newline below is bounded likewise.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // A line that does not read is no entry: its picture's size comes from the picture.
    Entry e;
    // After four numbers the remainder is the name, which may therefore contain blanks.
    if (TakeNumber(line, e.size.width) && TakeNumber(line, e.size.height) &&
        TakeNumber(line, e.stamp.bytes) && TakeNumber(line, e.stamp.modifiedNs) && !line.empty() &&
        e.size.width > 0 && e.size.height > 0) {
      // Of two lines for one picture, the later wins.
      index.entries_[std::string(line)] = e;
    }
  }
  return index;
}

bool SpriteIndex::Write(const fs::path& assetDir, std::string& error) {
  std::string text;
  for (const auto& [picture, file] : Pictures(assetDir)) {
    int width = 0, height = 0;
    // Stamped before the header is read: a picture replaced in between leaves the older stamp with
    // its entry, which then counts as stale.
    const std::optional<FileStamp> stamp = StampOf(file);
    // One unreadable picture ends the whole write before the existing index is touched.
    if (!stamp || !ReadPngSize(file, width, height)) {
      error = file.string() + " is not a PNG picture";
      return false;
    }
    text += std::to_string(width) + ' ' + std::to_string(height) + ' ' +
            std::to_string(stamp->bytes) + ' ' + std::to_string(stamp->modifiedNs) + ' ' + picture +
            '\n';
  }
  // Written aside and moved over the index, so that a reader never meets half of it.
  const fs::path index = assetDir / kFileName;
  fs::path part = index;
  // In the same folder as the index, so the rename stays within one file system.
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed explicitly, since a failure while the destructor writes out the buffer would go
    // unreported.
    if (!out.flush()) {
      error = "cannot write " + part.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, index, ec);
  if (ec) error = "cannot write " + index.string() + ": " + ec.message();
  return !ec;
}

std::vector<std::string> SpriteIndex::Check(const fs::path& assetDir) {
  const SpriteIndex index = Load(assetDir);
  const std::string name = (assetDir / kFileName).string();
  if (!index.read_) {
    return {name + ": missing or unreadable; every picture's size is read from its file"};
  }
  std::vector<std::string> lines;
  // Goes by the pictures present, so an entry whose picture was deleted is not reported.
  for (const auto& [picture, file] : Pictures(assetDir)) {
    const auto entry = index.entries_.find(picture);
    if (entry == index.entries_.end()) {
      lines.push_back(name + ": no entry for " + picture + "; its size is read from the file");
    } else if (std::optional<FileStamp> stamp = StampOf(file);
               !stamp || !entry->second.stamp.Matches(*stamp)) {
      lines.push_back(name + ": the entry for " + picture +
                      " is stale (the picture changed after the index was written); its size "
                      "is read from the file");
    }
  }
  return lines;
}

std::optional<SpriteIndex::Size> SpriteIndex::SizeOf(std::string_view picture,
                                                     const FileStamp& stamp) const {
  const auto entry = entries_.find(picture);
  if (entry == entries_.end() || !entry->second.stamp.Matches(stamp)) return std::nullopt;
  return entry->second.size;
}

}  // namespace lf
