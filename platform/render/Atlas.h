// Pages of pictures packed side by side in a few large textures. A renderer that changes
// texture between two draws pays for it (on Mesa's llvmpipe about as much as drawing a
// 200x200 sprite), so the painter puts sprites and text here and most of a frame draws from one
// texture. Internal to render/.
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

namespace lf {

class Atlas {
 public:
  struct Slot {
    int page = 0;
    SDL_Rect rect{};  // the picture's own pixels on the page
  };

  explicit Atlas(SDL_Renderer* renderer);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Whether a picture of this size goes on a page (larger ones keep a texture of their own).
  bool Fits(int width, int height) const;
  // Copies the surface onto a page, its edge pixels repeated around it so that linear filtering
  // at its border samples the picture and not its neighbours; nothing when no page can be made.
  std::optional<Slot> Add(SDL_Surface* surface);
  // Frees the space of a picture that is no longer drawn.
  void Remove(const Slot& slot);

  // A page to draw solid colours from when nothing has been drawn from one yet (made if need
  // be); nothing when no page can be made.
  std::optional<int> AnyPage();
  int Size() const { return size_; }
  SDL_Texture* Texture(int page) const { return pages_[page].texture; }
  // The inside of a block of white on the page: solid colours are drawn from it, so that they
  // need no change of texture either.
  SDL_Rect White(int page) const { return pages_[page].white; }

 private:
  struct Gap {
    int x, width;
  };
  struct Shelf {
    int y, height;
    int end = 0;            // where the free space on the right begins
    std::vector<Gap> gaps;  // freed space to the left of `end`
  };
  // A page whose last picture went gives its texture back (but for the first, which solid
  // colours are drawn from); its place in the list is taken by the next page made.
  struct Page {
    SDL_Texture* texture = nullptr;
    std::vector<Shelf> shelves;
    int bottom = 0;  // where the next shelf starts
    SDL_Rect white{};
    int pictures = 0;
  };

  std::optional<SDL_Rect> Place(Page& page, int width, int height);
  // Makes a page, at the first place a page left; its index, or nothing.
  std::optional<std::size_t> AddPage();

  SDL_Renderer* renderer_;
  int size_;
  std::vector<Page> pages_;
};

}  // namespace lf
