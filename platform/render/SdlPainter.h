// The painter over an SDL renderer, used by both backends: sprite pictures loaded once and
// cached, text rendered with SDL2_ttf and kept per owner, both packed in atlas pages (Atlas.h)
// so that a frame changes texture as rarely as it can. Internal to render/.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Atlas.h"
#include "platform/render/Painter.h"

namespace lf {

struct TextureStats {
  std::size_t loads = 0;  // pictures read from a file
  std::size_t hits = 0;   // draws served by a picture already loaded
  std::size_t texts = 0;  // texts rendered
};

class PictureDecoder;

class SdlPainter final : public Painter {
 public:
  // `decoded` (may be null) holds pictures decoded ahead of their first draw.
  SdlPainter(SDL_Renderer* renderer, PictureDecoder* decoded);
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void DrawSprite(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation, Color color,
                  bool flipX, bool flipY) override;
  void DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1, Vector2 centre,
                      Vector2 size, float rotation, Color color) override;
  void FillRect(ScreenRect rect, Color color) override;
  void DrawTriangles(const std::vector<PaintVertex>& vertices) override;
  void DrawText(const void* owner, const std::string& text, const TextStyle& style, ScreenRect box,
                float rotation, Vector2 scale) override;
  ScreenRect TextBounds(const void* owner, const std::string& text, const TextStyle& style,
                        ScreenRect box, float rotation, Vector2 scale) override;
  void ForgetText(const void* owner) override;
  // Within the area set by SetArea.
  void SetClip(std::optional<ScreenRect> rect) override;
  // Limits the whole frame's drawing to `area` (the part of the screen that changed), or lets
  // it reach everywhere; clears any clip.
  void SetArea(std::optional<SDL_Rect> area);

  // Starts a frame on a screen of this size.
  void BeginFrame(int screenWidth, int screenHeight);
  // Fills the frame's area (the whole screen without one) with `color`, opaque.
  void Clear(Color color);
  // Whether drawing `sprite` so (as DrawSprite would) hides every pixel of the frame's area:
  // an opaque picture, untinted alpha, upright, over all of it. Loads the picture if it must.
  bool Covers(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation, Color color);
  // The whole pixels that drawing `sprite` so hides whatever lies beneath them: the inside of
  // its picture's opaque part, drawn upright and untinted in alpha; empty when there are none.
  ScreenRect Hides(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation, Color color,
                   bool flipX, bool flipY);
  // The pixels the frame's drawing has filled so far (each call's within its clip, a copy or a
  // triangle by its own area): what the frame costs a renderer whose cost is its fill rate.
  double Painted() const { return painted_; }
  // Drops every texture (the renderer lost them, or is going away).
  void DropTextures();
  // Lets go of the pictures of sprites no frame has shown for `unusedFor` seconds (`shown` are
  // those of the frame at `now`), so that a screen's art is not held for the rest of the run.
  void ForgetUnused(const std::vector<const Sprite*>& shown, double now, double unusedFor);

  const TextureStats& Stats() const { return stats_; }

 private:
  // A picture on an atlas page, or in a texture of its own when it is too large for one.
  struct Picture {
    std::optional<Atlas::Slot> slot;
    SDL_Texture* own = nullptr;
    SDL_ScaleMode filter = SDL_ScaleModeLinear;  // of `own`
    int width = 0, height = 0;
    bool Ready() const { return slot || own; }
  };
  struct LoadedSprite {
    // Only the part of the file's picture that is not wholly transparent is kept (with a pixel
    // of its transparent border, for filtering): drawing the rest would fill pixels for nothing.
    Picture picture;
    SDL_Rect solid{};  // an opaque rectangle in the file's picture (about its middle)
    SDL_Rect kept{};   // where `picture` lies in the file's picture
    int fileWidth = 0, fileHeight = 0;  // of the file's picture
    bool opaque = false;                // every pixel fully opaque
    bool failed = false;                // not loadable; not tried again
  };
  struct SpritePictures {
    LoadedSprite normal, dense, half;
    double lastShown = -1;  // when a frame last showed the sprite; below 0 until one has
  };
  struct RenderedText {
    std::string text;
    int fontSize = 0;   // rendered at, in pixels
    int wanted = 0;     // the size shown in the last frame
    float wrapBox = 0;  // the box's width at scale 1 when wrapping, else 0
    float sizePx = 0;   // style.sizePx it was rendered for
    TextAlign align = TextAlign::Center;
    Picture picture;  // not ready for text that shows nothing
  };

  // Where a text goes: its rendering (made anew when the text or its size changed) and the
  // rectangle it is copied to before turning about `centre`.
  struct TextPlace {
    RenderedText& entry;
    int wanted;  // the size shown
    SDL_FRect rect;
    Vector2 centre;
  };
  TextPlace PlaceText(const void* owner, const std::string& text, const TextStyle& style,
                      ScreenRect box, float rotation, Vector2 scale);
  // The picture for a sprite drawn at `scale` times its reference size, or nullptr.
  LoadedSprite* PictureFor(const Sprite& sprite, float scale);
  LoadedSprite Load(const std::string& file);
  Picture Keep(SDL_Surface* surface);
  void Release(Picture& picture);
  SDL_Texture* TextureOf(const Picture& picture);
  SDL_Rect SourceOf(const Picture& picture) const;
  void Tint(const Picture& picture, Color color, bool opaque);
  // Samples a picture of its own without filtering while it is drawn pixel for pixel: upright,
  // at its size, on whole pixels.
  void Filter(Picture& picture, bool pixelForPixel);
  // The texture and the white texels solid colours are drawn with, or false.
  bool Solid(SDL_Texture*& texture, SDL_Rect& white);
  TTF_Font* Font(int size);
  void Render(RenderedText& entry, TextAlign align);
  // Whether a box of this size centred here can touch the screen, however it is turned.
  bool MayShow(Vector2 centre, Vector2 size) const;
  // Adds `pixels` filled within `bounds` to the count, the part outside the clip left out.
  void Count(ScreenRect bounds, double pixels);

  SDL_Renderer* renderer_;
  PictureDecoder* decoded_;
  std::unique_ptr<Atlas> atlas_;
  std::optional<SDL_Rect> area_;
  SDL_Rect clip_{};  // where drawing reaches now
  double painted_ = 0;
  int lastPage_ = -1;  // the page drawn from last: solid colours use it too
  bool ttfReady_ = false;
  bool fontMissing_ = false;
  std::unordered_map<const Sprite*, SpritePictures> sprites_;
  std::unordered_map<const void*, RenderedText> texts_;
  std::map<int, TTF_Font*> fonts_;
  TextureStats stats_;
};

}  // namespace lf
