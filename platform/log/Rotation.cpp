/*
 * Moves a file that has reached its cap to a neighbouring name, reporting failure by returning
 * false rather than throwing.
 */
#include "platform/log/Rotation.h"

#include <system_error>

namespace lf {

std::filesystem::path PreviousFile(const std::filesystem::path& file) {
  std::filesystem::path previous = file;
  // Appends to the name itself: game.log becomes game.log.1.
  previous += ".1";
  return previous;
}

bool RotateWhenFull(const std::filesystem::path& file, std::uintmax_t cap) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size < cap) return false;
  std::filesystem::rename(file, PreviousFile(file), ec);
  return !ec;
}

}  // namespace lf
