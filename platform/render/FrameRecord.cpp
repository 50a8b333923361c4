#include "platform/render/FrameRecord.h"

#include "platform/render/Sprite.h"

namespace lf {

void FrameRecord::Begin(int screenWidth, int screenHeight, Color background, Painter& painter) {
  width = screenWidth;
  height = screenHeight;
  background_ = background;
  target_ = &painter;
  calls_.clear();
}

bool FrameRecord::SameAs(const FrameRecord& other) const {
  return width == other.width && height == other.height && background_ == other.background_ &&
         calls_ == other.calls_;
}

void FrameRecord::DrawSprite(const Sprite& sprite, Vector2 centre, Vector2 size, float rotation,
                             Color color, bool flipX, bool flipY) {
  calls_.push_back({.kind = Call::Kind::Sprite,
                    .subject = &sprite,
                    .numbers = {centre.x, centre.y, size.x, size.y, rotation},
                    .color = color,
                    .flipX = flipX,
                    .flipY = flipY});
}

void FrameRecord::DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1,
                                 Vector2 centre, Vector2 size, float rotation, Color color) {
  calls_.push_back({.kind = Call::Kind::SpritePart,
                    .subject = &sprite,
                    .numbers = {centre.x, centre.y, size.x, size.y, rotation, u0, v0, u1, v1},
                    .color = color});
}

void FrameRecord::FillRect(ScreenRect rect, Color color) {
  calls_.push_back(
      {.kind = Call::Kind::Rect, .numbers = {rect.x, rect.y, rect.w, rect.h}, .color = color});
}

void FrameRecord::DrawTriangles(const std::vector<PaintVertex>& vertices) {
  calls_.push_back({.kind = Call::Kind::Triangles, .vertices = vertices});
}

void FrameRecord::DrawText(const void* owner, const std::string& text, const TextStyle& style,
                           ScreenRect box, float rotation, Vector2 scale) {
  calls_.push_back({.kind = Call::Kind::Text,
                    .subject = owner,
                    .numbers = {box.x, box.y, box.w, box.h, rotation, scale.x, scale.y},
                    .style = style,
                    .text = text});
}

void FrameRecord::ForgetText(const void* owner) {
  if (target_) target_->ForgetText(owner);
}

void FrameRecord::SetClip(std::optional<ScreenRect> rect) {
  Call call{.kind = Call::Kind::Clip, .clipped = rect.has_value()};
  if (rect) call.numbers = {rect->x, rect->y, rect->w, rect->h};
  calls_.push_back(std::move(call));
}

void FrameRecord::Replay(Painter& painter) const {
  for (const Call& c : calls_) {
    const auto& n = c.numbers;
    switch (c.kind) {
      case Call::Kind::Sprite:
        painter.DrawSprite(*static_cast<const Sprite*>(c.subject), {n[0], n[1]}, {n[2], n[3]}, n[4],
                           c.color, c.flipX, c.flipY);
        break;
      case Call::Kind::SpritePart:
        painter.DrawSpritePart(*static_cast<const Sprite*>(c.subject), n[5], n[6], n[7], n[8],
                               {n[0], n[1]}, {n[2], n[3]}, n[4], c.color);
        break;
      case Call::Kind::Rect:
        painter.FillRect({n[0], n[1], n[2], n[3]}, c.color);
        break;
      case Call::Kind::Triangles:
        painter.DrawTriangles(c.vertices);
        break;
      case Call::Kind::Text:
        painter.DrawText(c.subject, c.text, c.style, {n[0], n[1], n[2], n[3]}, n[4], {n[5], n[6]});
        break;
      case Call::Kind::Clip:
        painter.SetClip(c.clipped ? std::optional<ScreenRect>({n[0], n[1], n[2], n[3]})
                                  : std::nullopt);
        break;
    }
  }
}

}  // namespace lf
