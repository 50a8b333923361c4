// A frame as a list of drawing calls, so that a window can tell a frame that shows what the last
// one showed (nothing moved) from one that changed, and draw only the latter. Recording costs
// a walk over what is on screen; drawing it costs the filling of every pixel, which is what a
// still screen saves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace lf {

class FrameRecord final : public Painter {
 public:
  // Starts a frame of this size, cleared to `background`. Forgotten texts go to `painter` at
  // once, drawn or not.
  void Begin(int screenWidth, int screenHeight, Color background, Painter& painter);
  // The recorded calls, in order, on `painter`; the first, what the frame lies on, everywhere
  // but in `hidden` (something drawn later hides it there).
  void Replay(Painter& painter, ScreenRect hidden = {}) const;
  Color Background() const { return background_; }
  // Whether both show the same picture.
  bool SameAs(const FrameRecord& other) const;
  // Finds where each recorded call draws on the screen (asking `painter` where texts go).
  void Measure(Painter& painter);
  // The part of the screen where this frame differs from `shown` (both measured): empty when
  // they show the same, none when the whole screen differs (another size, background or clip).
  std::optional<ScreenRect> ChangedArea(const FrameRecord& shown) const;
  // Every sprite the frame draws (some more than once).
  std::vector<const Sprite*> Sprites() const;
  // The first thing the frame draws when that is a whole sprite under no clip: what the frame
  // lies on, which may hide the background colour beneath it.
  struct SpriteDraw {
    const Sprite* sprite;
    Vector2 centre, size;
    float rotation;
    Color color;
    bool flipX, flipY;
  };
  std::optional<SpriteDraw> Underneath() const;
  // The whole sprites drawn after the first call under no clip: what may hide that one.
  std::vector<SpriteDraw> OverUnderneath() const;

  void DrawSprite(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation, Color color,
                  bool flipX, bool flipY) override;
  void DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1, Vector2 centre,
                      Vector2 size, float rotation, Color color) override;
  void FillRect(ScreenRect rect, Color color) override;
  void DrawTriangles(const std::vector<PaintVertex>& vertices) override;
  void DrawText(const void* owner, const std::string& text, const TextStyle& style, ScreenRect box,
                float rotation, Vector2 scale) override;
  void ForgetText(const void* owner) override;
  void SetClip(std::optional<ScreenRect> rect) override;

 private:
  struct Call {
    enum class Kind : std::uint8_t { Sprite, SpritePart, Rect, Triangles, Text, Clip } kind;
    const void* subject = nullptr;  // the sprite, or the text's owner
    std::array<float, 10> numbers{};
    Color color{};
    bool flipX = false, flipY = false, clipped = false;
    TextStyle style{};
    std::string text{};
    std::vector<PaintVertex> vertices{};
    bool operator==(const Call&) const = default;
  };

  std::vector<Call> calls_;
  std::vector<ScreenRect> bounds_;  // of each call, once measured
  Color background_;
  Painter* target_ = nullptr;
};

}  // namespace lf
