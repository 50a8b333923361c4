#include "game/drawing/Line.h"

#include <cmath>

#include "game/drawing/LineDemo.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

namespace linefall {

void Line::Fields(lf::FieldVisitor& v) {
  v("startPosition", startPosition);
  v("endPosition", endPosition);
  v("lineWidth", lineWidth);
  v("lineColor", lineColor);
  v("msck", msck);
  v("nondrawcolor", nondrawcolor);
  v.State("lineRenderer", lineRenderer);
  v.State("crossing", crossing);
}

void Line::OnCreate() { lineRenderer = GetComponent<lf::SpriteRenderer>(); }

void Line::start(lf::Vector2 value) {
  startPosition = value;
  UpdatePosition();
}

void Line::end(lf::Vector2 value) {
  endPosition = value;
  UpdatePosition();
}

void Line::width(float value) {
  lineWidth = value;
  UpdateWidth();
}

void Line::color(lf::Color value) {
  lineColor = value;
  UpdateColor();
}

void Line::Initialise(lf::Vector2 start, lf::Vector2 end, float width, lf::Color color) {
  startPosition = start;
  endPosition = end;
  lineWidth = width;
  lineColor = color;
  UpdatePosition();
  UpdateWidth();
  UpdateColor();
}

void Line::UpdatePosition() {
  lf::Transform& t = transform();
  lf::Vector2 s = startPosition, e = endPosition;
  t.Position({(s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f, 0});
  lf::Vector2 d = e - s;
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A segment of no length keeps the turn it had.
  if (length > 0) t.Rotation(std::atan2(d.y / length, d.x / length) * 57.29578f);
  lf::Vector3 scale = t.LocalScale();
  t.LocalScale({length * 0.5f, lineWidth, scale.z});
  PlaceCaps(length);
}

void Line::PlaceCaps(float length) {
  // Each cap sits on an end of the two-unit bar; its x scale undoes the bar's stretch, so that it
  // is as wide as it is high (the bar's thickness) whatever the length.
  const float undo = length > 0 ? lineWidth / (length * 0.5f) : 0;
  float side = -1;
  for (lf::Transform* cap : transform().Children()) {
    cap->LocalPosition({side, 0, 0});
    cap->LocalScale({undo, 1, 1});
    side = -side;
  }
}

void Line::Tint(lf::Color color) {
  if (lineRenderer) lineRenderer->color = color;
  for (lf::Transform* cap : transform().Children()) {
    if (auto* r = cap->gameObject().GetComponent<lf::SpriteRenderer>()) r->color = color;
  }
}

void Line::UpdateWidth() {
  lf::Vector3 scale = transform().LocalScale();
  transform().LocalScale({scale.x, lineWidth, scale.z});
}

void Line::UpdateColor() { Tint(lineColor); }

void Line::Reject() {
  if (rejected_) return;
  rejected_ = true;
  if (auto* collider = GetComponent<lf::Collider2D>()) collider->Enabled(false);
  Tint(nondrawcolor);
  lf::Transform& t = transform();
  const lf::Vector3 at = t.Position();
  const float turn = t.Rotation() * 0.017453293f;
  // Across the bar, so that a long stroke shakes as visibly as a short one.
  const lf::Vector3 across{-std::sin(turn) * SHAKE_DISTANCE, std::cos(turn) * SHAKE_DISTANCE, 0};
  lf::Sequence shake;
  for (int i = 0; i < 3; ++i) {
    shake.Append(lf::Tween::Move(t, at + across, REJECT_TIME / 8));
    shake.Append(lf::Tween::Move(t, at - across, REJECT_TIME / 8));
  }
  shake.Append(lf::Tween::Move(t, at, REJECT_TIME / 4));
  shake.SetLink(*this);
  lf::Tween::Float(
      *this, [this] { return lineRenderer ? lineRenderer->color.a : 0.f; },
      [this](float a) {
        lf::Color c = nondrawcolor;
        c.a = a;
        Tint(c);
      },
      0, REJECT_TIME)
      .SetLink(*this)
      .OnComplete([this] { gameObject().world()->Destroy(gameObject()); });
}

void Line::SolidUnlessCrossing() {
  crossing = Crosses();
  if (auto* collider = GetComponent<lf::Collider2D>()) collider->Enabled(!crossing);
}

bool Line::Crosses() const {
  return lf::Physics::Current().Linecast(startPosition, endPosition, msck).has_value();
}

bool Line::Touching() const {
  // Contacts are told after every physics step, and a frame may pass without one: a contact
  // that lasts is told again before a step and a frame have gone by.
  return lastTouch_ >= 0 &&
         lf::Time::Now() - lastTouch_ < lf::Physics::kFixedStep + lf::Time::DeltaTime();
}

bool Line::Blocked() const { return Crosses() || Touching(); }

void Line::EveryFrame() {
  if (rejected_) return;
  crossing = Crosses();
  // The stroke being drawn warns exactly when lifting the finger now would reject it; a kept
  // segment warns while something crosses it (the ball resting on it is no fault).
  LineDemo* demo = LineDemo::Instance();
  bool drawing = demo && demo->drawnLine.get() == this;
  bool warn = crossing || (drawing && Touching());
  Tint(warn ? nondrawcolor : lineColor);
}

void Line::OnContactBegin(const lf::Contact&) { lastTouch_ = lf::Time::Now(); }

void Line::OnContactStay(const lf::Contact&) { lastTouch_ = lf::Time::Now(); }

}  // namespace linefall
