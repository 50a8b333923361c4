/*
 * Records a frame's paint calls so that frames can be compared and replayed on a real painter.
 * Begin empties the record, the drawing methods append to calls_, and Measure then works out a box
 * for each call, which ChangedArea needs from both frames. The meaning of a call's `numbers`
 * depends on its kind, so the methods that write them and those that read them must change
 * together. Sprites are held by address and must still exist when a recorded call is replayed.
 */
#include "platform/render/FrameRecord.h"

#include <algorithm>

#include "platform/render/Sprite.h"

namespace lf {

// Clearing the bounds along with the calls keeps boxes of the previous frame from being taken for
// this one's. The painter is kept for ForgetText alone; drawing is recorded, not passed on.
void FrameRecord::Begin(int screenWidth, int screenHeight, Color background, Painter& painter) {
  width = screenWidth;
  height = screenHeight;
  background_ = background;
  target_ = &painter;
  calls_.clear();
  bounds_.clear();
}

// The bounds are left out, as they are worked out from the calls and may not have been measured
// yet.
bool FrameRecord::SameAs(const FrameRecord& other) const {
  return width == other.width && height == other.height && background_ == other.background_ &&
         calls_ == other.calls_;
}

// Run this after the last drawing call: bounds_ matches calls_ index for index, and ChangedArea
// gives up when their sizes differ.
void FrameRecord::Measure(Painter& painter) {
  bounds_.clear();
  bounds_.reserve(calls_.size());
  for (const Call& c : calls_) {
    const auto& n = c.numbers;
    ScreenRect b;
    switch (c.kind) {
      case Call::Kind::Sprite:
      case Call::Kind::SpritePart:
        b = TurnedBounds({n[0], n[1]}, {n[2], n[3]}, {n[0], n[1]}, n[4]);
        break;
      case Call::Kind::Rect:
        b = {n[0], n[1], n[2], n[3]};
        break;
      case Call::Kind::Triangles:
        if (!c.vertices.empty()) {
          Vector2 low = c.vertices.front().position, high = low;
          for (const PaintVertex& v : c.vertices) {
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
          }
          b = {low.x, low.y, high.x - low.x, high.y - low.y};
        }
        break;
      case Call::Kind::Text:
        b = painter.TextBounds(c.subject, c.text, c.style, {n[0], n[1], n[2], n[3]}, n[4],
                               {n[5], n[6]});
        break;
      case Call::Kind::Clip:
        break;
    }
    // Filtering and edges reach a little beyond a call's exact box.
    const bool draws = c.kind != Call::Kind::Clip && (c.kind != Call::Kind::Text || b.w > 0);
    // Two pixels go on each side: a box at (10, 20) of 30x40 becomes one at (8, 18) of 34x44.
    // Clips and text without width keep their box as it is.
    bounds_.push_back(draws ? ScreenRect{b.x - 2, b.y - 2, b.w + 4, b.h + 4} : b);
  }
}

// In drawing order; a sprite drawn twice is listed twice.
std::vector<const Sprite*> FrameRecord::Sprites() const {
  std::vector<const Sprite*> sprites;
  for (const Call& c : calls_) {
    if (c.kind == Call::Kind::Sprite || c.kind == Call::Kind::SpritePart) {
      sprites.push_back(static_cast<const Sprite*>(c.subject));
    }
  }
  return sprites;
}

namespace {

FrameRecord::SpriteDraw DrawOf(const Sprite* sprite, const std::array<float, 10>& n, Color color,
                               bool flipX, bool flipY) {
  return {sprite, {n[0], n[1]}, {n[2], n[3]}, n[4], color, flipX, flipY};
}

}  // namespace

std::optional<FrameRecord::SpriteDraw> FrameRecord::Underneath() const {
  for (const Call& c : calls_) {
    // A call that lifts the clip changes nothing before the first drawing and is passed over. One
    // that sets a clip ends the search at the next line, since a sprite after it might not show
    // whole.
    if (c.kind == Call::Kind::Clip && !c.clipped) continue;
    if (c.kind != Call::Kind::Sprite) return std::nullopt;
    return DrawOf(static_cast<const Sprite*>(c.subject), c.numbers, c.color, c.flipX, c.flipY);
  }
  return std::nullopt;
}

// Leaves out the first drawing call, whatever its kind, then collects whole sprites drawn while no
// clip is set. For sprite A, clip on, sprite B, clip off, text, sprite C, the result is C alone.
std::vector<FrameRecord::SpriteDraw> FrameRecord::OverUnderneath() const {
  std::vector<SpriteDraw> over;
  bool first = true, clipped = false;
  for (const Call& c : calls_) {
    if (c.kind == Call::Kind::Clip) {
      clipped = c.clipped;
    } else if (first) {
      first = false;
    } else if (c.kind == Call::Kind::Sprite && !clipped) {
      over.push_back(
          DrawOf(static_cast<const Sprite*>(c.subject), c.numbers, c.color, c.flipX, c.flipY));
    }
  }
  return over;
}

// Nothing means that no area could be worked out, which is not the same as an empty area: that one
// means the calls are alike.
std::optional<ScreenRect> FrameRecord::ChangedArea(const FrameRecord& shown) const {
  if (width != shown.width || height != shown.height || !(background_ == shown.background_) ||
      bounds_.size() != calls_.size() || shown.bounds_.size() != shown.calls_.size()) {
    return std::nullopt;
  }
  ScreenRect area;
  if (calls_.size() == shown.calls_.size()) {
    // The same calls, some of them moved or changed: only those count.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      if (calls_[i] == shown.calls_[i]) continue;
      // A clip has no drawn box of its own, yet a change to it affects the calls after it, so the
      // two boxes would not cover the difference.
      if (calls_[i].kind == Call::Kind::Clip || shown.calls_[i].kind == Call::Kind::Clip) {
        return std::nullopt;
      }
      // Both places count: the old one has to be painted over and the new one drawn.
      area = Union(area, Union(bounds_[i], shown.bounds_[i]));
    }
    return area;
  }
  // The calls both frames begin and end with alike; what lies between differs.
  const std::size_t shorter = std::min(calls_.size(), shown.calls_.size());
  std::size_t head = 0;
  while (head < shorter && calls_[head] == shown.calls_[head]) ++head;
  std::size_t tail = 0;
  // The limit keeps a call from counting in both head and tail. Going from A A to A A A, head is 2
  // and tail must stay 0; a tail of 2 would hide the added call.
  while (tail < shorter - head &&
         calls_[calls_.size() - 1 - tail] == shown.calls_[shown.calls_.size() - 1 - tail]) {
    ++tail;
  }
  // Calls that are gone matter as much as new ones. From A B C to A X B C, head is 1 and tail 2,
  // so X alone adds its box.
  for (const auto* frame : {this, &shown}) {
    for (std::size_t i = head; i + tail < frame->calls_.size(); ++i) {
      // A clip that moved changes everything drawn under it.
      if (frame->calls_[i].kind == Call::Kind::Clip) return std::nullopt;
      area = Union(area, frame->bounds_[i]);
    }
  }
  return area;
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
  // The first five numbers are laid out as in DrawSprite, so Measure can treat both kinds alike;
  // the texture corners follow at 5 to 8.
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
  // The vertices are copied, so the caller may reuse its list at once.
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

// Passed on at once instead of recorded, so it takes no part in comparing or replaying frames.
// Before the first Begin there is no painter and nothing happens.
void FrameRecord::ForgetText(const void* owner) {
  if (target_) target_->ForgetText(owner);
}

void FrameRecord::SetClip(std::optional<ScreenRect> rect) {
  // The flag tells lifting the clip apart from a clip whose rectangle is all zeros.
  Call call{.kind = Call::Kind::Clip, .clipped = rect.has_value()};
  if (rect) call.numbers = {rect->x, rect->y, rect->w, rect->h};
  calls_.push_back(std::move(call));
}

// Sends the calls to the painter in their recorded order. Only a first drawing call that is a
// whole sprite is kept out of `hidden`; later calls are drawn in full, even over it. A rectangle
// without width or height hides nothing.
void FrameRecord::Replay(Painter& painter, ScreenRect hidden) const {
  bool first = true;
  for (const Call& c : calls_) {
    const auto& n = c.numbers;
    const bool around = first && c.kind == Call::Kind::Sprite && hidden.w > 0 && hidden.h > 0;
    // Clip calls do not use up `first`, in step with how Underneath and OverUnderneath find the
    // bottom sprite.
    if (c.kind != Call::Kind::Clip) first = false;
    switch (c.kind) {
      case Call::Kind::Sprite:
        if (around) {
          // The screen less the hidden rectangle: the bands above and below it, and its sides.
          const auto w = static_cast<float>(width), h = static_cast<float>(height);
          const float bottom = hidden.y + hidden.h, right = hidden.x + hidden.w;
          // The bands do not overlap, so a translucent sprite is not blended twice. On a 100x200
          // screen with 40x60 hidden at (20, 50), they are 100x50 above, 100x90 below, 20x60 on
          // the left and 40x60 on the right.
          for (const ScreenRect band :
               {ScreenRect{0, 0, w, hidden.y}, ScreenRect{0, bottom, w, h - bottom},
                ScreenRect{0, hidden.y, hidden.x, hidden.h},
                ScreenRect{right, hidden.y, w - right, hidden.h}}) {
            // A hidden rectangle that reaches an edge of the screen leaves no band there.
            if (band.w <= 0 || band.h <= 0) continue;
            painter.SetClip(band);
            painter.DrawSprite(*static_cast<const Sprite*>(c.subject), {n[0], n[1]}, {n[2], n[3]},
                               n[4], c.color, c.flipX, c.flipY);
          }
          // Without this the last band's clip would also cut the calls that follow.
          painter.SetClip(std::nullopt);
          break;
        }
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
