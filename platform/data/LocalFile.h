// Files read whole from the local disk (content, settings, scripts, the data folder's small
// files). Only a regular file is read, after following links, and only up to a cap the caller
// gives: a link to a device, a FIFO or a file of any size never makes a run wait or grow.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace lf {

enum class LocalFileFault { kNone, kMissing, kNotRegular, kTooLarge, kUnreadable };

struct LocalFileError {
  LocalFileFault fault = LocalFileFault::kNone;
  std::string why;  // "is not a regular file", "is larger than 1048576 bytes", ...
};

// The bytes of `file`, or nothing with `error` saying why. A file that grows past `maxBytes`
// while it is read is refused as well.
std::optional<std::string> ReadLocalFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         LocalFileError& error);

// Why `file` must not be opened for writing: it exists (after following links) and is not a
// regular file, which would make opening it wait for a reader (a FIFO) or write to a device.
// Empty when it is a regular file or absent.
std::string RefuseToWrite(const std::filesystem::path& file);

}  // namespace lf
