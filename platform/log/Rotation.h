// Files that grow with play (the log, the analytics record) are held to a size: once one holds
// its cap, it is moved aside to FILE.1 (in place of the one moved aside before) and a new FILE
// starts. At most about twice the cap stays on disk, the newest lines always in FILE and the
// ones before them in FILE.1.
#pragma once

#include <cstdint>
#include <filesystem>

namespace lf {

inline constexpr std::uintmax_t kRotatedFileBytes = std::uintmax_t{1024} * 1024;

// FILE.1 beside FILE.
std::filesystem::path PreviousFile(const std::filesystem::path& file);

// Moves `file` aside when it holds at least `cap` bytes; true when it did.
bool RotateWhenFull(const std::filesystem::path& file, std::uintmax_t cap);

}  // namespace lf
