// lf_sprite_index ASSET_DIR: writes ASSET_DIR/sprites.index, the sizes of the built pictures,
// so that the game loads a sprite without opening its picture. The asset build runs it once the
// pictures are made.
#include <iostream>
#include <string>

#include "platform/render/SpriteIndex.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lf_sprite_index ASSET_DIR\n";
    return 2;
  }
  std::string error;
  if (!lf::SpriteIndex::Write(argv[1], error)) {
    std::cerr << "lf_sprite_index: " << error << '\n';
    return 1;
  }
  return 0;
}
