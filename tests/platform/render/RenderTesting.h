// For the render tests: engines with a given screen, small PNG sprites made on the spot, and
// the pixels of a PNG.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/render/Sprite.h"
#include "support/TestEngine.h"

namespace lf::test {

inline TestEngineOptions ScreenOf(int width, int height) {
  TestEngineOptions options;
  options.width = width;
  options.height = height;
  return options;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Writes a width x height PNG whose pixel (x, y) is paint(x, y) (RGBA bytes, y down).
inline bool WritePng(const std::filesystem::path& file, int width, int height,
                     const std::function<SDL_Color(int x, int y)>& paint) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width; ++x) {
      SDL_Color c = paint(x, y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// A sprite over a PNG written by the test (not in the asset database).
inline void PointSpriteAt(Sprite& sprite, const std::filesystem::path& file,
                          const std::filesystem::path& denseFile = {},
                          const std::filesystem::path& halfFile = {}) {
  sprite.file = file;
  sprite.denseFile = denseFile;
  sprite.halfFile = halfFile;
  ReadPngSize(file, sprite.widthPx, sprite.heightPx);
}

// The pixels of a PNG file, read through SDL2_image.
class Png {
 public:
  explicit Png(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      rgba_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Png() {
    if (rgba_) SDL_FreeSurface(rgba_);
  }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool Loaded() const { return rgba_ != nullptr; }
  int Width() const { return rgba_ ? rgba_->w : 0; }
  int Height() const { return rgba_ ? rgba_->h : 0; }
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* rgba_ = nullptr;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string ToString(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace lf::test
