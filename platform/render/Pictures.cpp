#include "platform/render/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

namespace lf {

PictureDecoder::~PictureDecoder() {
  for (auto& [file, picture] : pending_) {
    if (SDL_Surface* s = picture.get()) SDL_FreeSurface(s);
  }
}

void PictureDecoder::Start(const std::vector<std::filesystem::path>& files) {
  // The PNG decoder is set up once here, not by several workers at the same time.
  IMG_Init(IMG_INIT_PNG);
  for (const auto& file : files) {
    if (pending_.contains(file)) continue;
    pending_[file] =
        executor_.Async<SDL_Surface*>([path = file.string()] { return IMG_Load(path.c_str()); });
  }
}

SDL_Surface* PictureDecoder::Take(const std::filesystem::path& file) {
  auto it = pending_.find(file);
  if (it == pending_.end()) return nullptr;
  SDL_Surface* surface = it->second.get();
  pending_.erase(it);
  return surface;
}

}  // namespace lf
