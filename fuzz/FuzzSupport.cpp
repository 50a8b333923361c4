/*
 * Gives the fuzz targets their log control and file handling, with one scratch folder that is made
 * on first use.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/log/Log.h"

namespace linefall::fuzz {

void QuietLog() { lf::Log::Echo(false); }

void ForgetLog() { lf::Log::Clear(); }

const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "linefall-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the string must be writable and holds the
    // real path afterwards.
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace linefall::fuzz
