// Drawing primitives in screen pixels (origin top left, y down), shared by the world renderer
// and the interface. One painter per screen; the headless and window backends both provide it.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace lf {

class Sprite;

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // top left corner and size
  bool operator==(const ScreenRect&) const = default;
};

// The smallest rectangle holding both; an empty one (no width or height) adds nothing.
inline ScreenRect Union(ScreenRect a, ScreenRect b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// The upright bounds of a `size` box centred on `centre` once turned by `degrees` (counter-
// clockwise as the viewer sees it, y down) about `pivot`.
inline ScreenRect TurnedBounds(Vector2 centre, Vector2 size, Vector2 pivot, float degrees) {
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  const Vector2 d{centre.x - pivot.x, centre.y - pivot.y};
  const Vector2 turned{pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c};
  const float hw = 0.5f * (std::abs(size.x * c) + std::abs(size.y * s));
  const float hh = 0.5f * (std::abs(size.x * s) + std::abs(size.y * c));
  return {turned.x - hw, turned.y - hh, 2 * hw, 2 * hh};
}

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float sizePx = 48;
  Color color = Color::Black();
  TextAlign align = TextAlign::Center;
  bool wrap = false;  // wrap to the box's width
  bool operator==(const TextStyle&) const = default;
};

struct PaintVertex {
  Vector2 position;
  Color color;
  bool operator==(const PaintVertex&) const = default;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // `sprite` stretched over a `size` box centred on `centre`, turned by `rotation` degrees
  // counter-clockwise as the viewer sees it, tinted by `color` (alpha included), mirrored.
  virtual void DrawSprite(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation,
                          Color color, bool flipX = false, bool flipY = false) = 0;
  // Only the part [u0, u1] x [v0, v1] (fractions of the picture, v down) of the sprite.
  virtual void DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1,
                              Vector2 centre, Vector2 size, float rotation, Color color) = 0;
  // A solid-coloured rectangle.
  virtual void FillRect(ScreenRect rect, Color color) = 0;
  // Triangles with a colour per corner (trails).
  virtual void DrawTriangles(const std::vector<PaintVertex>& vertices) = 0;
  // Text laid out in `box`, aligned by style.align and vertically centred (lines break at '\n',
  // and at the box's width with style.wrap). `box` and style.sizePx are at scale 1; the whole is
  // then stretched by `scale` and turned by `rotation` degrees about the box's centre. The text
  // is rendered at the size shown (sizePx x scale) and kept for `owner` until its text, style or
  // shown size changes, so unchanged text costs no rendering per frame; style.color is applied
  // when drawing, so a fading text is not rendered again, and while the shown size moves from
  // frame to frame (a pulsing label) the kept rendering is stretched, within a tenth, until the
  // size holds.
  virtual void DrawText(const void* owner, const std::string& text, const TextStyle& style,
                        ScreenRect box, float rotation, Vector2 scale) = 0;
  // The screen area DrawText with these arguments draws over (rendering the text, if it must
  // be, as DrawText would); by default the whole screen.
  virtual ScreenRect TextBounds(const void* /*owner*/, const std::string& /*text*/,
                                const TextStyle& /*style*/, ScreenRect /*box*/, float /*rotation*/,
                                Vector2 /*scale*/) {
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
  // Forgets what DrawText keeps for `owner` (a text element going away).
  virtual void ForgetText(const void* owner) = 0;
  // Limits drawing to `rect` until cleared (scroll views).
  virtual void SetClip(std::optional<ScreenRect> rect) = 0;

  int width = 0, height = 0;  // of the screen, in pixels
};

}  // namespace lf
