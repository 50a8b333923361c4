// What the fuzz targets share: a quiet log, and a scratch folder of their own for files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace linefall::fuzz {

// The log neither echoes nor keeps what one input wrote.
void QuietLog();
void ForgetLog();

// A folder made once per process under the system's temporary folder.
const std::filesystem::path& Scratch();

// Writes `bytes` to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace linefall::fuzz
