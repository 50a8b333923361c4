#include "platform/render/Atlas.h"

#include <algorithm>
#include <cstring>

namespace lf {
namespace {

// A page costs its full size in memory however little it holds (1 MB at 512, 4 MB at 1024),
// and a software renderer keeps it in main memory. Pages of 512 leave at most 1 MB empty (at
// 1024 a screen's last page was mostly empty: 8 MB of a 1080x1920 window's own 40 MB went to
// pages), and Mesa's software renderer draws from them faster; pictures wider or taller than a
// quarter page keep a texture of their own.
constexpr int kLargestPage = 512;
// Pixels of repeated edge around each picture: linear filtering reaches one texel beyond.
constexpr int kPad = 2;

// A copy of `source` in the pages' format with its edge pixels repeated kPad times around it.
SDL_Surface* Padded(SDL_Surface* source) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!rgba) return nullptr;
  const int w = rgba->w, h = rgba->h;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, w + 2 * kPad, h + 2 * kPad, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    SDL_FreeSurface(rgba);
    return nullptr;
  }
  auto row = [](SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
  };
  for (int y = 0; y < out->h; ++y) {
    const Uint32* from = row(rgba, std::clamp(y - kPad, 0, h - 1));
    Uint32* to = row(out, y);
    std::memcpy(to + kPad, from, static_cast<std::size_t>(w) * 4);
    for (int p = 0; p < kPad; ++p) {
      to[p] = from[0];
      to[kPad + w + p] = from[w - 1];
    }
  }
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

Atlas::Atlas(SDL_Renderer* renderer) : renderer_(renderer), size_(kLargestPage) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // 0 means no limit.
    if (info.max_texture_width > 0) size_ = std::min(size_, info.max_texture_width);
    if (info.max_texture_height > 0) size_ = std::min(size_, info.max_texture_height);
  }
}

Atlas::~Atlas() {
  for (Page& page : pages_) {
    if (page.texture) SDL_DestroyTexture(page.texture);
  }
}

bool Atlas::Fits(int width, int height) const {
  return width > 0 && height > 0 && width + 2 * kPad <= size_ / 2 && height + 2 * kPad <= size_ / 2;
}

std::optional<SDL_Rect> Atlas::Place(Page& page, int width, int height) {
  for (Shelf& shelf : page.shelves) {
    // A shelf much taller than the picture would waste the difference.
    if (shelf.height < height || shelf.height > height + height / 4 + 4) continue;
    for (auto gap = shelf.gaps.begin(); gap != shelf.gaps.end(); ++gap) {
      if (gap->width < width) continue;
      const SDL_Rect at{gap->x, shelf.y, width, height};
      gap->x += width;
      gap->width -= width;
      if (gap->width == 0) shelf.gaps.erase(gap);
      return at;
    }
    if (size_ - shelf.end >= width) {
      const SDL_Rect at{shelf.end, shelf.y, width, height};
      shelf.end += width;
      return at;
    }
  }
  if (size_ - page.bottom < height) return std::nullopt;
  page.shelves.push_back({page.bottom, height, width, {}});
  page.bottom += height;
  return SDL_Rect{0, page.shelves.back().y, width, height};
}

std::optional<std::size_t> Atlas::AddPage() {
  // A new texture's pixels are undefined; what lies between pictures must be clear. Clearing it
  // as a render target costs the renderer little, uploading 16 MB of zeros a lot.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, size_, size_);
  if (texture) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    bool cleared = SDL_SetRenderTarget(renderer_, texture) == 0;
    if (cleared) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, target);
      SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    } else {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  if (!texture) {
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                size_, size_);
    if (!texture) return std::nullopt;
    std::vector<Uint32> clear(static_cast<std::size_t>(size_) * size_, 0);
    SDL_UpdateTexture(texture, nullptr, clear.data(), size_ * 4);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  std::size_t index = 0;
  while (index < pages_.size() && pages_[index].texture) ++index;
  if (index == pages_.size()) pages_.emplace_back();
  Page& page = pages_[index];
  page = Page{texture, {}, 0, {}, 0};

  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  if (white) {
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    SDL_Surface* padded = Padded(white);
    if (padded) {
      if (auto at = Place(page, padded->w, padded->h)) {
        SDL_UpdateTexture(texture, &*at, padded->pixels, padded->pitch);
        page.white = {at->x + kPad, at->y + kPad, 2, 2};
      }
      SDL_FreeSurface(padded);
    }
    SDL_FreeSurface(white);
  }
  return index;
}

std::optional<Atlas::Slot> Atlas::Add(SDL_Surface* surface) {
  if (!surface || !Fits(surface->w, surface->h)) return std::nullopt;
  SDL_Surface* padded = Padded(surface);
  if (!padded) return std::nullopt;
  auto putOn = [&](std::size_t i) -> std::optional<Slot> {
    Page& page = pages_[i];
    if (!page.texture) return std::nullopt;
    auto at = Place(page, padded->w, padded->h);
    if (!at) return std::nullopt;
    SDL_UpdateTexture(page.texture, &*at, padded->pixels, padded->pitch);
    ++page.pictures;
    return Slot{static_cast<int>(i), {at->x + kPad, at->y + kPad, surface->w, surface->h}};
  };
  std::optional<Slot> slot;
  for (std::size_t i = 0; i < pages_.size() && !slot; ++i) slot = putOn(i);
  if (!slot) {
    if (const auto added = AddPage()) slot = putOn(*added);
  }
  SDL_FreeSurface(padded);
  return slot;
}

std::optional<int> Atlas::AnyPage() {
  if (pages_.empty() && !AddPage()) return std::nullopt;
  return 0;
}

void Atlas::Remove(const Slot& slot) {
  Page& page = pages_[slot.page];
  if (--page.pictures == 0 && slot.page > 0) {
    SDL_DestroyTexture(page.texture);
    page = Page{};
    return;
  }
  const int x = slot.rect.x - kPad, y = slot.rect.y - kPad, width = slot.rect.w + 2 * kPad;
  for (Shelf& shelf : page.shelves) {
    if (shelf.y != y) continue;
    shelf.gaps.push_back({x, width});
    // Space freed at the shelf's free end joins it.
    for (bool joined = true; joined;) {
      joined = false;
      for (auto gap = shelf.gaps.begin(); gap != shelf.gaps.end(); ++gap) {
        if (gap->x + gap->width == shelf.end) {
          shelf.end = gap->x;
          shelf.gaps.erase(gap);
          joined = true;
          break;
        }
      }
    }
    // Empty shelves at the bottom go, so that pictures of other heights can use the space.
    while (!page.shelves.empty() && page.shelves.back().end == 0) {
      page.bottom -= page.shelves.back().height;
      page.shelves.pop_back();
    }
    return;
  }
}

}  // namespace lf
