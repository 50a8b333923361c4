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

bool FullyOpaque(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) return false;
  bool opaque = true;
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_FreeSurface(rgba);
  return opaque;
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
  SetClip(std::nullopt);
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
    loaded.opaque = FullyOpaque(surface);
    loaded.picture = Keep(surface);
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
  const SDL_FRect dst{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
  auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
  Filter(loaded->picture, std::fmod(rotation, 360.0f) == 0 && whole(dst.x) && whole(dst.y) &&
                              std::abs(dst.w - static_cast<float>(src.w)) < 1e-3f &&
                              std::abs(dst.h - static_cast<float>(src.h)) < 1e-3f);
  // SDL turns clockwise on a y-down screen.
  SDL_RenderCopyExF(renderer_, TextureOf(loaded->picture), &src, &dst, -rotation, nullptr,
                    Flip(flipX, flipY));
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
  Filter(picture, false);
  Tint(picture, color, loaded->opaque);
  const SDL_Rect src = SourceOf(picture);
  const float texW = static_cast<float>(picture.own ? picture.width : atlas_->Size());
  const float texH = static_cast<float>(picture.own ? picture.height : atlas_->Size());
  auto uv = [&](float u, float v) {
    return SDL_FPoint{(static_cast<float>(src.x) + u * static_cast<float>(src.w)) / texW,
                      (static_cast<float>(src.y) + v * static_cast<float>(src.h)) / texH};
  };
  const SDL_Color c = ToSdl(color);
  const float hw = size.x / 2, hh = size.y / 2;
  const std::array<Vector2, 4> corners = {Vector2{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  const std::array<SDL_FPoint, 4> uvs = {uv(u0, v0), uv(u1, v0), uv(u1, v1), uv(u0, v1)};
  std::array<SDL_Vertex, 4> v{};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vector2 p = centre + Turn(corners[i], rotation);
    v[i] = {{p.x, p.y}, c, uvs[i]};
  }
  static constexpr std::array<int, 6> kQuad = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, TextureOf(picture), v.data(), 4, kQuad.data(), 6);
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
  SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size() / 3 * 3), nullptr, 0);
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
}

}  // namespace lf
