/*
 * Looks for the installed layout from the running binary's real path, and falls back to the
 * build's folders when that path cannot be read or project.json is absent.
 */
#include "platform/app/GameFolders.h"

#include <system_error>

#include "platform/app/BuildInfo.h"

namespace lf {

GameFolders FindGameFolders() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // /usr/bin/linefall gives /usr/share/linefall.
    const std::filesystem::path shared = self.parent_path().parent_path() / "share" / "linefall";
    if (std::filesystem::exists(shared / "content" / "project.json", ec)) {
      return {shared / "content", shared / "assets"};
    }
  }
  return {build::kContentDir, build::kAssetDir};
}

}  // namespace lf
