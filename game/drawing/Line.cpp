#include "game/drawing/Line.h"

#include <cmath>

#include "game/drawing/LineDemo.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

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
}

void Line::UpdateWidth() {
  lf::Vector3 scale = transform().LocalScale();
  transform().LocalScale({scale.x, lineWidth, scale.z});
}

void Line::UpdateColor() {
  if (lineRenderer) lineRenderer->color = lineColor;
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
  crossing = Crosses();
  // The stroke being drawn warns exactly when lifting the finger now would reject it; a kept
  // segment warns while something crosses it (the ball resting on it is no fault).
  LineDemo* demo = LineDemo::Instance();
  bool drawing = demo && demo->drawnLine.get() == this;
  bool warn = crossing || (drawing && Touching());
  if (lineRenderer) lineRenderer->color = warn ? nondrawcolor : lineColor;
}

void Line::OnContactBegin(const lf::Contact&) { lastTouch_ = lf::Time::Now(); }

void Line::OnContactStay(const lf::Contact&) { lastTouch_ = lf::Time::Now(); }

}  // namespace linefall
