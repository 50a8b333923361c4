/*
 * Scrolls a content rectangle within a view by drag, glide and spring. Pointer events start a drag
 * and move the content directly; Step runs the motion after release and measures the speed during
 * a drag, which the glide then starts from. Both ask CalculateOffset how far the content must move
 * to cover the view again, and write through SetContentPosition, which leaves a disabled axis
 * alone. Bounds are compared in the view's space.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace lf {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an end follows a drag past it: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return overStretching;
  // The result stays below the view's size. In a view of 550, a drag 100 past the end gives 1 - 1
  // / 1.1, about 0.09, and so moves the content 50.
  float pull = 1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1);
  return pull * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, with no limit on its speed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // When the step would carry the value past the target, it lands there and stops, so the spring
  // does not swing back.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (viewport) return viewport.get();
  return RectTransform::Of(&transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* view = ViewRect();
  if (!view) return {};
  UiRect r = view->Rect();
  return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* view = ViewRect();
  if (!content || !view) return {};
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The bounds start inside out, so the first corner sets both ends.
  Bounds b{{kInf, kInf}, {-kInf, -kInf}};
  for (const Vector3& corner : content->WorldCorners()) {
    Vector2 p = view->InverseTransformPoint(corner).XY();
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view counts as the view's size, placed by the content's pivot,
  // so that a short list rests at its top (pivot y 1) rather than anywhere.
  const Vector2 viewSize = ViewBounds().Size();
  const Vector2 pivot = content->Pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = At(viewSize, a) - At(b.Size(), a);
    if (excess <= 0) continue;
    // With a view from -300 to 300 and content from 100 to 300 with pivot 1, the excess is 400 and
    // the centre 200 - 400 * 0.5 = 0, so the bounds become the view's own.
    float centre = (At(b.min, a) + At(b.max, a)) / 2 - excess * (At(pivot, a) - 0.5f);
    float half = At(viewSize, a) / 2;
    At(b.min, a) = centre - half;
    At(b.max, a) = centre + half;
  }
  return b;
}

// Returns the correction to add after the content has moved by `delta`; zero means that no enabled
// axis shows a gap. If the view's near end is at 0 and the content's would be at 50, the offset is
// -50. Gaps up to 0.001 are ignored, so rounding does not start the spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    float lo = At(bounds.min, a) + At(delta, a), hi = At(bounds.max, a) + At(delta, a);
    float toMin = At(view.min, a) - lo;  // < 0: the content's near end has come inside
    float toMax = At(view.max, a) - hi;  // > 0: the content's far end has come inside
    if (toMin < -0.001f) {
      At(offset, a) = toMin;
    } else if (toMax > 0.001f) {
      At(offset, a) = toMax;
    }
  }
  return offset;
}

// The pointer is measured in the space of the content's parent, which stays still while the
// content moves; in the content's own space the drag would feed back on itself.
Vector2 ScrollRect::LocalPointer(Vector2 screen) const {
  const Transform* space = content ? content->Parent() : nullptr;
  if (!space) space = ViewRect();
  return space ? space->InverseTransformPoint({screen.x, screen.y, 0}).XY() : screen;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  Vector2 now = content->AnchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) content->AnchoredPosition(position);
}

// 0 is the bottom and 1 the top: with content 1000 high in a view of 600, 400 are hidden, and 300
// of them below the view give 0.75. When nothing is hidden the division is skipped.
float ScrollRect::VerticalNormalizedPosition() const {
  const Bounds view = ViewBounds(), bounds = ContentBounds();
  float hidden = bounds.Size().y - view.Size().y;
  if (hidden <= 0) return view.min.y > bounds.min.y ? 1.0f : 0.0f;
  return (view.min.y - bounds.min.y) / hidden;
}

void ScrollRect::VerticalNormalizedPosition(float value) {
  if (!content) return;
  const Bounds view = ViewBounds(), bounds = ContentBounds();
  float hidden = bounds.Size().y - view.Size().y;
  // The content's lower end belongs this far below the view's; the content moves by the difference
  // from where that end is now. The value is not clamped.
  float wantedMin = view.min.y - value * hidden;
  Vector2 p = content->AnchoredPosition();
  content->AnchoredPosition({p.x, p.y + wantedMin - bounds.min.y});
  // A glide under way would carry the content off the position just set.
  velocity_ = {};
}

void ScrollRect::OnDeactivate() {
  pressed_ = dragging_ = false;
  velocity_ = {};
}

void ScrollRect::PointerDown(Vector2 screen) {
  pressed_ = true;
  dragging_ = false;
  pressPoint_ = screen;
  velocity_ = {};  // a finger on a moving list stops it
}

void ScrollRect::PointerMove(Vector2 screen, bool) {
  if (!pressed_ || !content) return;
  if (!dragging_) {
    // Until the pointer has gone the threshold distance the press does not scroll. The drag is
    // then measured from this point rather than from the press, so the content does not jump.
    if ((screen - pressPoint_).Magnitude() < Ui::DragThresholdPixels(transform())) return;
    dragging_ = true;
    dragStartLocal_ = LocalPointer(screen);
    contentStart_ = content->AnchoredPosition();
    return;
  }
  // Worked out from the start of the drag, not from the last move, so errors do not add up and the
  // content follows the pointer back from an end.
  Vector2 position = contentStart_ + (LocalPointer(screen) - dragStartLocal_);
  const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
  // This puts the content exactly at its end, which is all a clamped list needs; an elastic one
  // gets part of the overshoot back below. Dragged 100 too far in a view of 550, it has offset
  // -100 and ends 50 past the end.
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Vector2 view = ViewBounds().Size();
    for (int a = 0; a < 2; ++a) {
      if (At(offset, a) != 0) At(position, a) -= RubberDelta(At(offset, a), At(view, a));
    }
  }
  SetContentPosition(position);
}

void ScrollRect::Step(float dt) {
  if (!content || dt <= 0) return;
  Vector2 position = content->AnchoredPosition();
  Vector2 offset = CalculateOffset({});
  // During a drag the pointer alone places the content; without an offset or speed there is
  // nothing to do.
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    for (int a = 0; a < 2; ++a) {
      float& speed = At(velocity_, a);
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        // The spring's target is the position at which the offset would be gone; it takes over the
        // glide's speed, so the motion has no break.
        At(position, a) =
            SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.25,
        // half is left after half a second.
        speed *= std::pow(decelerationRate, dt);
        // Below one unit per second the glide ends, since decay alone would not bring it to zero.
        if (std::abs(speed) < 1) speed = 0;
        At(position, a) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - content->AnchoredPosition());
      position = position + offset;
      for (int a = 0; a < 2; ++a) {
        if (At(offset, a) != 0) At(velocity_, a) = 0;  // an end stops the glide
      }
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    Vector2 moved = (content->AnchoredPosition() - previousPosition_) * (1 / dt);
    // The speed is smoothed over several frames, so one uneven frame does not decide the glide. At
    // 1/60 s about a sixth of the new speed is mixed in; from 0.1 s on it replaces the old one.
    velocity_ = velocity_ + (moved - velocity_) * std::min(1.0f, dt * 10);
  }
  // Recorded outside a drag too, so that the first step of a drag does not measure from an old
  // position.
  previousPosition_ = content->AnchoredPosition();
}

}  // namespace lf
