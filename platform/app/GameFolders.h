// Where the game's content and assets are: beside an installed binary
// (<prefix>/bin/linefall reads <prefix>/share/linefall/content and .../assets), else the build's
// own folders (a binary run from its build tree).
#pragma once

#include <filesystem>

namespace lf {

struct GameFolders {
  std::filesystem::path content, assets;
};

GameFolders FindGameFolders();

}  // namespace lf
