#include "platform/render/SdlPainter.h"

#include "platform/render/Pictures.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"

namespace lf {
namespace {

// Drawn at more than this many times its reference size, a sprite uses its 2x picture: on the
// reference screen (100 px per world unit) the 1x picture is exact, and it stays sharp enough
// up to about 130 px per unit.

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

struct Coverage {
  bool opaque = true;  // every pixel fully opaque
  SDL_Rect shown{};    // the bounds of the pixels that are not wholly transparent
  SDL_Rect solid{};    // opaque throughout: grown from the middle pixel while it stays so
};

SDL_Rect SolidMiddle(const SDL_Surface* rgba) {
  auto opaque = [rgba](int x, int y) {
    const auto* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    return row[x * 4 + 3] == 255;
  };
  int x0 = rgba->w / 2, y0 = rgba->h / 2, x1 = x0, y1 = y0;  // inclusive
  if (rgba->w == 0 || rgba->h == 0 || !opaque(x0, y0)) return {};
  auto column = [&](int x) {
    for (int y = y0; y <= y1; ++y) {
      if (!opaque(x, y)) return false;
    }
    return true;
  };
  auto row = [&](int y) {
    for (int x = x0; x <= x1; ++x) {
      if (!opaque(x, y)) return false;
    }
    return true;
  };
  for (bool grew = true; grew;) {
    grew = false;
    if (x0 > 0 && column(x0 - 1)) grew = (--x0, true);
    if (x1 + 1 < rgba->w && column(x1 + 1)) grew = (++x1, true);
    if (y0 > 0 && row(y0 - 1)) grew = (--y0, true);
    if (y1 + 1 < rgba->h && row(y1 + 1)) grew = (++y1, true);
  }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Coverage Inspect(SDL_Surface* surface) {
  Coverage coverage;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) return {false, {0, 0, surface->w, surface->h}};
  int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8 alpha = row[x * 4 + 3];
      if (alpha != 255) coverage.opaque = false;
      if (alpha == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  coverage.solid = SolidMiddle(rgba);
  SDL_FreeSurface(rgba);
  coverage.shown = x1 < 0 ? SDL_Rect{} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return coverage;
}

// The part of `surface` to keep: what shows, with a pixel of transparent border where there is
// one, so that filtering at its edges samples what the whole picture would have.
SDL_Rect Kept(const SDL_Surface* surface, SDL_Rect shown) {
  if (shown.w <= 0 || shown.h <= 0) return {0, 0, surface->w, surface->h};
  const int x0 = std::max(0, shown.x - 1), y0 = std::max(0, shown.y - 1);
  const int x1 = std::min(surface->w, shown.x + shown.w + 1);
  const int y1 = std::min(surface->h, shown.y + shown.h + 1);
  return {x0, y0, x1 - x0, y1 - y0};
}

// A copy of the `rect` part of `surface`, or null.
SDL_Surface* Cut(SDL_Surface* surface, SDL_Rect rect) {
  SDL_Surface* part =
      SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!part) return nullptr;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  if (SDL_BlitSurface(surface, &rect, part, nullptr) != 0) {
    SDL_FreeSurface(part);
    return nullptr;
  }
  return part;
}

// `local` turned by `degrees` counter-clockwise as the viewer sees it, on a screen whose y
// points down.
Vector2 Turn(Vector2 local, float degrees) {
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  return {local.x * c + local.y * s, -local.x * s + local.y * c};
}

SDL_RendererFlip Flip(bool x, bool y) {
  return static_cast<SDL_RendererFlip>((x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0));
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, PictureDecoder* decoded)
    : renderer_(renderer), decoded_(decoded), atlas_(std::make_unique<Atlas>(renderer)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("Cannot draw text: ") + TTF_GetError());
}

SdlPainter::~SdlPainter() {
  DropTextures();
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

void SdlPainter::DropTextures() {
  for (auto& [sprite, pictures] : sprites_) {
    if (pictures.normal.picture.own) SDL_DestroyTexture(pictures.normal.picture.own);
    if (pictures.dense.picture.own) SDL_DestroyTexture(pictures.dense.picture.own);
  }
  sprites_.clear();
  for (auto& [owner, text] : texts_) {
    if (text.picture.own) SDL_DestroyTexture(text.picture.own);
  }
  texts_.clear();
  atlas_ = std::make_unique<Atlas>(renderer_);
  lastPage_ = -1;
}

void SdlPainter::ForgetUnused(const std::vector<const Sprite*>& shown, double now,
                              double unusedFor) {
  for (const Sprite* sprite : shown) {
    auto it = sprites_.find(sprite);
    if (it != sprites_.end()) it->second.lastShown = now;
  }
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    SpritePictures& p = it->second;
    // Loaded since the last look, so shown a moment ago; a new scene keeps only what it shows.
    if (p.lastShown < 0 && unusedFor > 0) p.lastShown = now;
    if (p.lastShown == now || (p.lastShown >= 0 && now - p.lastShown < unusedFor)) {
      ++it;
      continue;
    }
    for (LoadedSprite* loaded : {&p.normal, &p.dense, &p.half}) Release(loaded->picture);
    it = sprites_.erase(it);
  }
}

void SdlPainter::BeginFrame(int screenWidth, int screenHeight) {
  width = screenWidth;
  height = screenHeight;
  painted_ = 0;
  SetClip(std::nullopt);
}

void SdlPainter::Clear(Color color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  if (area_) {
    // Clearing would reach the whole screen, whatever the clip.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &*area_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    SDL_RenderClear(renderer_);
  }
  painted_ += static_cast<double>(clip_.w) * clip_.h;
}

bool SdlPainter::Covers(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation,
                        Color color) {
  if (ToByte(color.a) != 255 || std::fmod(rotation, 360.0f) != 0 || size.x <= 0 || size.y <= 0) {
    return false;
  }
  const float x0 = centre.x - size.x / 2, y0 = centre.y - size.y / 2;
  if (x0 > static_cast<float>(clip_.x) || y0 > static_cast<float>(clip_.y) ||
      x0 + size.x < static_cast<float>(clip_.x + clip_.w) ||
      y0 + size.y < static_cast<float>(clip_.y + clip_.h)) {
    return false;
  }
  const float scale = std::max(size.x / static_cast<float>(std::max(sprite.widthPx, 1)),
                               size.y / static_cast<float>(std::max(sprite.heightPx, 1)));
  const LoadedSprite* loaded = PictureFor(sprite, scale);
  return loaded && loaded->opaque;
}

ScreenRect SdlPainter::Hides(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation,
                             Color color, bool flipX, bool flipY) {
  if (ToByte(color.a) != 255 || std::fmod(rotation, 360.0f) != 0 || size.x <= 0 || size.y <= 0 ||
      !MayShow(centre, size)) {
    return {};
  }
  const float scale = std::max(size.x / static_cast<float>(std::max(sprite.widthPx, 1)),
                               size.y / static_cast<float>(std::max(sprite.heightPx, 1)));
  const LoadedSprite* loaded = PictureFor(sprite, scale);
  if (!loaded || loaded->solid.w <= 0 || loaded->solid.h <= 0) return {};
  const SDL_Rect& s = loaded->solid;
  const float fx = size.x / static_cast<float>(loaded->fileWidth);
  const float fy = size.y / static_cast<float>(loaded->fileHeight);
  const int left = flipX ? loaded->fileWidth - s.x - s.w : s.x;
  const int top = flipY ? loaded->fileHeight - s.y - s.h : s.y;
  // Filtering blends what lies within half a texel of the opaque part's edge with what lies
  // beyond it: only pixels further in (by a pixel more, for rounding) are the picture's alone.
  const float inX = 0.5f * fx + 1, inY = 0.5f * fy + 1;
  const float x0 = std::ceil(centre.x - size.x / 2 + static_cast<float>(left) * fx + inX);
  const float y0 = std::ceil(centre.y - size.y / 2 + static_cast<float>(top) * fy + inY);
  const float x1 = std::floor(centre.x - size.x / 2 + static_cast<float>(left + s.w) * fx - inX);
  const float y1 = std::floor(centre.y - size.y / 2 + static_cast<float>(top + s.h) * fy - inY);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void SdlPainter::Count(ScreenRect bounds, double pixels) {
  if (bounds.w <= 0 || bounds.h <= 0) return;
  const float x0 = std::max(bounds.x, static_cast<float>(clip_.x));
  const float y0 = std::max(bounds.y, static_cast<float>(clip_.y));
  const float x1 = std::min(bounds.x + bounds.w, static_cast<float>(clip_.x + clip_.w));
  const float y1 = std::min(bounds.y + bounds.h, static_cast<float>(clip_.y + clip_.h));
  if (x1 <= x0 || y1 <= y0) return;
  painted_ += pixels * static_cast<double>((x1 - x0) * (y1 - y0)) /
              static_cast<double>(bounds.w * bounds.h);
}

SdlPainter::Picture SdlPainter::Keep(SDL_Surface* surface) {
  Picture picture;
  picture.width = surface->w;
  picture.height = surface->h;
  if (atlas_->Fits(surface->w, surface->h)) picture.slot = atlas_->Add(surface);
  if (!picture.slot) {
    picture.own = SDL_CreateTextureFromSurface(renderer_, surface);
    if (picture.own) SDL_SetTextureScaleMode(picture.own, SDL_ScaleModeLinear);
  }
  return picture;
}

void SdlPainter::Release(Picture& picture) {
  if (picture.slot) {
    atlas_->Remove(*picture.slot);
    // Its page may be gone with it.
    lastPage_ = -1;
  }
  if (picture.own) SDL_DestroyTexture(picture.own);
  picture = Picture{};
}

SDL_Texture* SdlPainter::TextureOf(const Picture& picture) {
  if (picture.own) return picture.own;
  lastPage_ = picture.slot->page;
  return atlas_->Texture(picture.slot->page);
}

SDL_Rect SdlPainter::SourceOf(const Picture& picture) const {
  return picture.slot ? picture.slot->rect : SDL_Rect{0, 0, picture.width, picture.height};
}

void SdlPainter::Tint(const Picture& picture, Color color, bool opaque) {
  SDL_Texture* texture = picture.own ? picture.own : atlas_->Texture(picture.slot->page);
  const SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  // A picture of its own costs a change of texture anyway, so also turning blending off, which
  // spares reading every pixel behind an opaque one, is free. Pages always blend: switching
  // blending on and off between draws costs as much as switching textures.
  SDL_SetTextureBlendMode(
      texture, picture.own && opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void SdlPainter::Filter(Picture& picture, bool pixelForPixel) {
  if (!picture.own) return;
  // Pixel for pixel, linear filtering samples texel centres and changes nothing but its cost
  // (a full-screen background costs half as much again).
  const SDL_ScaleMode filter = pixelForPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (filter == picture.filter) return;
  // SDL applies the mode at once, also to draws it has queued and not yet made.
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(picture.own, filter);
  picture.filter = filter;
}

bool SdlPainter::Solid(SDL_Texture*& texture, SDL_Rect& white) {
  std::optional<int> page = lastPage_ >= 0 ? std::optional<int>(lastPage_) : atlas_->AnyPage();
  if (!page) return false;
  lastPage_ = *page;
  texture = atlas_->Texture(*page);
  white = atlas_->White(*page);
  return true;
}

SdlPainter::LoadedSprite SdlPainter::Load(const std::string& file) {
  LoadedSprite loaded;
  SDL_Surface* surface = decoded_ ? decoded_->Take(file) : nullptr;
  if (!surface) surface = IMG_Load(file.c_str());
  if (surface) {
    const Coverage coverage = Inspect(surface);
    loaded.opaque = coverage.opaque;
    loaded.solid = coverage.solid;
    loaded.fileWidth = surface->w;
    loaded.fileHeight = surface->h;
    loaded.kept = Kept(surface, coverage.shown);
    SDL_Surface* part = loaded.kept.w == surface->w && loaded.kept.h == surface->h
                            ? nullptr
                            : Cut(surface, loaded.kept);
    if (!part) loaded.kept = {0, 0, surface->w, surface->h};
    loaded.picture = Keep(part ? part : surface);
    if (part) SDL_FreeSurface(part);
    SDL_FreeSurface(surface);
  }
  if (!loaded.picture.Ready()) {
    loaded.failed = true;
    return loaded;
  }
  ++stats_.loads;
  return loaded;
}

SdlPainter::LoadedSprite* SdlPainter::PictureFor(const Sprite& sprite, float scale) {
  SpritePictures& p = sprites_[&sprite];
  // A 2x picture with more pixels than the screen shows little more than the 1x one drawn
  // larger, and costs four times its memory (the win's burst: 13 MB against 3 MB).
  const double densePixels = 4.0 * sprite.widthPx * sprite.heightPx;
  if (densePixels > static_cast<double>(width) * height) scale = std::min(scale, 1.0f);
  const std::filesystem::path& file = sprite.FileFor(scale);
  if (file != sprite.file) {
    LoadedSprite& other = file == sprite.denseFile ? p.dense : p.half;
    if (other.picture.Ready()) {
      ++stats_.hits;
      return &other;
    }
    // A missing picture of another density is allowed: the 1x one serves instead.
    if (!other.failed) {
      other = Load(file.string());
      if (other.picture.Ready()) return &other;
    }
  }
  if (p.normal.picture.Ready()) {
    ++stats_.hits;
    return &p.normal;
  }
  if (p.normal.failed) return nullptr;
  p.normal = Load(sprite.file.string());
  if (p.normal.failed) {
    Log::Error("Cannot load the sprite " + sprite.file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  return &p.normal;
}

bool SdlPainter::MayShow(Vector2 centre, Vector2 size) const {
  const float reach = 0.5f * std::hypot(size.x, size.y);
  return centre.x + reach >= 0 && centre.x - reach <= static_cast<float>(width) &&
         centre.y + reach >= 0 && centre.y - reach <= static_cast<float>(height);
}

void SdlPainter::DrawSprite(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation,
                            Color color, bool flipX, bool flipY) {
  if (size.x <= 0 || size.y <= 0 || color.a <= 0 || !MayShow(centre, size)) return;
  const float scale = std::max(size.x / static_cast<float>(std::max(sprite.widthPx, 1)),
                               size.y / static_cast<float>(std::max(sprite.heightPx, 1)));
  LoadedSprite* loaded = PictureFor(sprite, scale);
  if (!loaded) return;
  Tint(loaded->picture, color, loaded->opaque);
  const SDL_Rect src = SourceOf(loaded->picture);
  // The kept part's place in the box; a mirrored picture has it mirrored.
  const SDL_Rect& k = loaded->kept;
  const float fx = size.x / static_cast<float>(loaded->fileWidth);
  const float fy = size.y / static_cast<float>(loaded->fileHeight);
  const int left = flipX ? loaded->fileWidth - k.x - k.w : k.x;
  const int top = flipY ? loaded->fileHeight - k.y - k.h : k.y;
  const SDL_FRect dst{centre.x - size.x / 2 + static_cast<float>(left) * fx,
                      centre.y - size.y / 2 + static_cast<float>(top) * fy,
                      static_cast<float>(k.w) * fx, static_cast<float>(k.h) * fy};
  auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
  Filter(loaded->picture, std::fmod(rotation, 360.0f) == 0 && whole(dst.x) && whole(dst.y) &&
                              std::abs(dst.w - static_cast<float>(src.w)) < 1e-3f &&
                              std::abs(dst.h - static_cast<float>(src.h)) < 1e-3f);
  // Turned about the box's centre; SDL turns clockwise on a y-down screen.
  const SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
  SDL_RenderCopyExF(renderer_, TextureOf(loaded->picture), &src, &dst, -rotation, &pivot,
                    Flip(flipX, flipY));
  Count(TurnedBounds({dst.x + dst.w / 2, dst.y + dst.h / 2}, {dst.w, dst.h}, centre, rotation),
        static_cast<double>(dst.w * dst.h));
}

void SdlPainter::DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1,
                                Vector2 centre, Vector2 size, float rotation, Color color) {
  if (size.x <= 0 || size.y <= 0 || color.a <= 0 || !MayShow(centre, size)) return;
  // The scale the whole picture would be drawn at, had the part been all of it.
  const float du = std::max(std::abs(u1 - u0), 1e-6f), dv = std::max(std::abs(v1 - v0), 1e-6f);
  const float scale = std::max(size.x / (du * static_cast<float>(std::max(sprite.widthPx, 1))),
                               size.y / (dv * static_cast<float>(std::max(sprite.heightPx, 1))));
  LoadedSprite* loaded = PictureFor(sprite, scale);
  if (!loaded) return;
  Picture& picture = loaded->picture;
  // The part in the kept pixels' fractions, and the share [t0, t1] of the box's width (and
  // [s0, s1] of its height) that lies over them: beyond is transparent, and not drawn.
  const SDL_Rect& k = loaded->kept;
  auto keptU = [&](float u) {
    return (u * static_cast<float>(loaded->fileWidth) - static_cast<float>(k.x)) /
           static_cast<float>(k.w);
  };
  auto keptV = [&](float v) {
    return (v * static_cast<float>(loaded->fileHeight) - static_cast<float>(k.y)) /
           static_cast<float>(k.h);
  };
  struct Span {
    float from, to, t0, t1;  // the part's ends in kept fractions; the share of the box drawn
  };
  auto over = [](float from, float to) {
    if (from == to) return Span{from, to, 0, 1};
    auto at = [&](float x) { return (x - from) / (to - from); };
    return Span{from, to, std::max(0.0f, std::min(at(0), at(1))),
                std::min(1.0f, std::max(at(0), at(1)))};
  };
  const Span us = over(keptU(u0), keptU(u1)), vs = over(keptV(v0), keptV(v1));
  if (us.t1 <= us.t0 || vs.t1 <= vs.t0) return;
  Filter(picture, false);
  Tint(picture, color, loaded->opaque);
  const SDL_Rect src = SourceOf(picture);
  const float texW = static_cast<float>(picture.own ? picture.width : atlas_->Size());
  const float texH = static_cast<float>(picture.own ? picture.height : atlas_->Size());
  auto uv = [&](float tu, float tv) {
    const float u = us.from + tu * (us.to - us.from), v = vs.from + tv * (vs.to - vs.from);
    return SDL_FPoint{(static_cast<float>(src.x) + u * static_cast<float>(src.w)) / texW,
                      (static_cast<float>(src.y) + v * static_cast<float>(src.h)) / texH};
  };
  const SDL_Color c = ToSdl(color);
  const float x0 = size.x * (us.t0 - 0.5f), x1 = size.x * (us.t1 - 0.5f);
  const float y0 = size.y * (vs.t0 - 0.5f), y1 = size.y * (vs.t1 - 0.5f);
  const std::array<Vector2, 4> corners = {Vector2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const std::array<SDL_FPoint, 4> uvs = {uv(us.t0, vs.t0), uv(us.t1, vs.t0), uv(us.t1, vs.t1),
                                         uv(us.t0, vs.t1)};
  std::array<SDL_Vertex, 4> v{};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vector2 p = centre + Turn(corners[i], rotation);
    v[i] = {{p.x, p.y}, c, uvs[i]};
  }
  static constexpr std::array<int, 6> kQuad = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, TextureOf(picture), v.data(), 4, kQuad.data(), 6);
  const Vector2 drawn{x1 - x0, y1 - y0};
  Count(TurnedBounds({centre.x + (x0 + x1) / 2, centre.y + (y0 + y1) / 2}, drawn, centre, rotation),
        static_cast<double>(drawn.x * drawn.y));
}

void SdlPainter::FillRect(ScreenRect rect, Color color) {
  if (rect.w <= 0 || rect.h <= 0 || color.a <= 0) return;
  SDL_Texture* texture = nullptr;
  SDL_Rect white{};
  if (!Solid(texture, white)) return;
  const SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const SDL_FRect dst{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderCopyF(renderer_, texture, &white, &dst);
  Count(rect, static_cast<double>(rect.w * rect.h));
}

void SdlPainter::DrawTriangles(const std::vector<PaintVertex>& vertices) {
  if (vertices.size() < 3) return;
  SDL_Texture* texture = nullptr;
  SDL_Rect white{};
  if (!Solid(texture, white)) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const float size = static_cast<float>(atlas_->Size());
  const SDL_FPoint inWhite{
      (static_cast<float>(white.x) + static_cast<float>(white.w) / 2.0f) / size,
      (static_cast<float>(white.y) + static_cast<float>(white.h) / 2.0f) / size};
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const PaintVertex& p : vertices) {
    v.push_back({{p.position.x, p.position.y}, ToSdl(p.color), inWhite});
  }
  const std::size_t drawn = v.size() / 3 * 3;
  SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(drawn), nullptr, 0);
  Vector2 low = vertices.front().position, high = low;
  double pixels = 0;
  for (std::size_t i = 0; i < drawn; i += 3) {
    const Vector2 a = vertices[i].position, b = vertices[i + 1].position,
                  c = vertices[i + 2].position;
    pixels += 0.5 * std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y)) -
                             static_cast<double>((c.x - a.x) * (b.y - a.y)));
    for (const Vector2& p : {a, b, c}) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
  }
  Count({low.x, low.y, high.x - low.x, high.y - low.y}, pixels);
}

TTF_Font* SdlPainter::Font(int size) {
  if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
  if (!ttfReady_ || fontMissing_) return nullptr;
  TTF_Font* font = TTF_OpenFont(build::kFont, size);
  if (!font) font = TTF_OpenFont(build::kFallbackFont, size);
  if (!font) {
    fontMissing_ = true;
    Log::Error(std::string("Cannot draw text: no font (") + build::kFont + ", " +
               build::kFallbackFont + "): " + TTF_GetError());
    return nullptr;
  }
  fonts_[size] = font;
  return font;
}

void SdlPainter::Render(RenderedText& entry, TextAlign align) {
  Release(entry.picture);
  entry.align = align;
  if (entry.text.empty()) return;
  TTF_Font* font = Font(entry.fontSize);
  if (!font) return;
  TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
  // Lines break where they do at scale 1: the box's width in the rendered size's pixels.
  const float boxPx = entry.wrapBox * static_cast<float>(entry.fontSize);
  const int wrapWidth =
      entry.wrapBox > 0
          ? std::max(1, static_cast<int>(std::lround(boxPx / std::max(entry.sizePx, 1e-3f))))
          : 0;
  // White, so that the colour (and a fade) is applied when drawing.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, entry.text.c_str(), {255, 255, 255, 255}, wrapWidth);
  if (!surface) return;
  ++stats_.texts;
  entry.picture = Keep(surface);
  SDL_FreeSurface(surface);
}

SdlPainter::TextPlace SdlPainter::PlaceText(const void* owner, const std::string& text,
                                            const TextStyle& style, ScreenRect box, float rotation,
                                            Vector2 scale) {
  const float sx = std::abs(scale.x), sy = std::abs(scale.y);
  const int wanted = std::max(1, static_cast<int>(std::lround(style.sizePx * sy)));
  const float wrapBox = style.wrap ? box.w : 0;
  RenderedText& entry = texts_[owner];
  const bool changed = entry.text != text || entry.sizePx != style.sizePx ||
                       entry.wrapBox != wrapBox || entry.align != style.align;
  // While the size shown moves (a label pulsing or popping up), the rendered text is stretched
  // as long as it is within a tenth of it; once the size holds for a frame, the text is
  // rendered at it again, so that it is sharp at rest.
  const bool settled = wanted == entry.wanted;
  const bool farOff = std::abs(wanted - entry.fontSize) > entry.fontSize / 10;
  if (changed || (wanted != entry.fontSize && (settled || farOff))) {
    entry.text = text;
    entry.sizePx = style.sizePx;
    entry.wrapBox = wrapBox;
    entry.fontSize = wanted;
    Render(entry, style.align);
  }
  const Picture& picture = entry.picture;
  const float stretch = static_cast<float>(wanted) / static_cast<float>(entry.fontSize);
  const Vector2 centre{box.x + box.w / 2, box.y + box.h / 2};
  const float w = static_cast<float>(picture.width) * stretch * sx / sy;
  const float h = static_cast<float>(picture.height) * stretch;
  const float boxW = box.w * sx;
  float x = centre.x - w / 2;
  if (style.align == TextAlign::Left) x = centre.x - boxW / 2;
  if (style.align == TextAlign::Right) x = centre.x + boxW / 2 - w;
  if (scale.x < 0) x = 2 * centre.x - x - w;  // mirrored about the centre, like the glyphs
  float y = centre.y - h / 2;
  if (rotation == 0 && sx == sy && stretch == 1) {
    // Upright text at the size it was rendered at is sharpest on whole pixels.
    x = std::round(x);
    y = std::round(y);
  }
  return {entry, wanted, SDL_FRect{x, y, w, h}, centre};
}

ScreenRect SdlPainter::TextBounds(const void* owner, const std::string& text,
                                  const TextStyle& style, ScreenRect box, float rotation,
                                  Vector2 scale) {
  if (scale.x == 0 || scale.y == 0 || style.color.a <= 0) return {};
  const TextPlace place = PlaceText(owner, text, style, box, rotation, scale);
  if (!place.entry.picture.Ready()) return {};
  const SDL_FRect& d = place.rect;
  return TurnedBounds({d.x + d.w / 2, d.y + d.h / 2}, {d.w, d.h}, place.centre, rotation);
}

void SdlPainter::DrawText(const void* owner, const std::string& text, const TextStyle& style,
                          ScreenRect box, float rotation, Vector2 scale) {
  if (scale.x == 0 || scale.y == 0 || style.color.a <= 0) return;
  const TextPlace place = PlaceText(owner, text, style, box, rotation, scale);
  place.entry.wanted = place.wanted;
  const Picture& picture = place.entry.picture;
  if (!picture.Ready()) return;
  const SDL_FRect& dst = place.rect;
  Tint(picture, style.color, false);
  const SDL_Rect src = SourceOf(picture);
  const SDL_FPoint pivot{place.centre.x - dst.x, place.centre.y - dst.y};
  SDL_RenderCopyExF(renderer_, TextureOf(picture), &src, &dst, -rotation, &pivot,
                    Flip(scale.x < 0, scale.y < 0));
  Count(
      TurnedBounds({dst.x + dst.w / 2, dst.y + dst.h / 2}, {dst.w, dst.h}, place.centre, rotation),
      static_cast<double>(dst.w * dst.h));
}

void SdlPainter::ForgetText(const void* owner) {
  auto it = texts_.find(owner);
  if (it == texts_.end()) return;
  Release(it->second.picture);
  texts_.erase(it);
}

void SdlPainter::SetArea(std::optional<SDL_Rect> area) {
  area_ = area;
  SetClip(std::nullopt);
}

void SdlPainter::SetClip(std::optional<ScreenRect> rect) {
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, area_ ? &*area_ : nullptr);
    clip_ = area_ ? *area_ : SDL_Rect{0, 0, width, height};
    return;
  }
  const int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
  const int x1 = static_cast<int>(std::ceil(rect->x + rect->w));
  const int y1 = static_cast<int>(std::ceil(rect->y + rect->h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  // An empty clip rectangle would mean none to SDL: an empty intersection is kept as one pixel
  // outside the screen.
  if (area_ && !SDL_IntersectRect(&r, &*area_, &r)) r = {-1, -1, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
  const SDL_Rect screen{0, 0, width, height};
  if (!SDL_IntersectRect(&r, &screen, &clip_)) clip_ = {};
}

}  // namespace lf
