/*
 * Reads small local files whole and tells whether a path may be opened for writing. ReadLocalFile
 * opens first and then examines the open descriptor, so the file it checks is the one it reads
 * even if the path changes meanwhile. Its failures come back as a fault kind with a phrase that
 * callers put after the file name.
 */
#include "platform/data/LocalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lf {
namespace {

std::string Why(struct stat const& info) {
  return S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
}

// Reads errno, so it must be called before another call can change it.
std::string CannotRead() { return std::string("cannot be read (") + std::strerror(errno) + ")"; }

std::string TooLarge(std::size_t maxBytes) {
  return "is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::optional<std::string> ReadLocalFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         LocalFileError& error) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = {errno == ENOENT ? LocalFileFault::kMissing : LocalFileFault::kUnreadable,
             CannotRead()};
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) != 0) {
    error = {LocalFileFault::kUnreadable, CannotRead()};
  } else if (!S_ISREG(info.st_mode)) {
    error = {LocalFileFault::kNotRegular, Why(info)};
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    error = {LocalFileFault::kTooLarge, TooLarge(maxBytes)};
  } else {
    // The size is only a hint (files under /proc say 0): read up to one byte past the cap.
    std::string bytes;
    char chunk[65536];
    for (;;) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = {LocalFileFault::kUnreadable, CannotRead()};
        break;
      }
      if (got == 0) {
        // The text is set only at the end of the file, so a failure midway never returns a partial
        // read.
        text = std::move(bytes);
        break;
      }
      // Checked before appending, so the kept bytes never pass the cap; a file of exactly maxBytes
      // is accepted.
      if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
        error = {LocalFileFault::kTooLarge, TooLarge(maxBytes)};
        break;
      }
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return text;
}

std::string RefuseToWrite(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return Why(info);
}

}  // namespace lf
