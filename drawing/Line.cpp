/*
 * Keeps a segment's stored ends, width and colour in step with the object's transform and sprite.
 * Each setter stores its value and then calls the matching update, so assigning a field directly
 * changes nothing until that update runs. The colour is also rewritten every frame from the result
 * of the cast, which shares its finding with LineDemo through one flag.
 */
#include "drawing/Line.h"

#include <cmath>

#include "drawing/LineDemo.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"

namespace linefall {

void Line::Fields(lf::FieldVisitor& v) {
  v("startPosition", startPosition);
  v("endPosition", endPosition);
  v("lineWidth", lineWidth);
  v("lineColor", lineColor);
  v("msck", msck);
  v("nondrawcolor", nondrawcolor);
  v.State("lineRenderer", lineRenderer);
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
  // For ends (0, 0) and (3, 4) the centre is (1.5, 2), the length 5, the turn about 53.13 degrees
  // and the x scale 2.5. The factor 57.29578 turns radians into degrees.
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
  // Keeps the x scale, which holds the length set by UpdatePosition.
  transform().LocalScale({scale.x, lineWidth, scale.z});
}

void Line::UpdateColor() {
  if (lineRenderer) lineRenderer->color = lineColor;
}

void Line::EveryFrame() {
  LineDemo* demo = LineDemo::Instance();
  auto hit = lf::Physics::Current().Linecast(startPosition, endPosition, msck);
  if (!hit) {
    if (demo) demo->overlapeed = false;
    if (lineRenderer) lineRenderer->color = lineColor;
  } else {
    if (lineRenderer) lineRenderer->color = nondrawcolor;
    if (demo) demo->overlapeed = true;
  }
}

void Line::OnContactStay(const lf::Contact&) {
  // A contact only raises the flag; lowering it is left to a frame whose cast finds nothing.
  if (LineDemo* demo = LineDemo::Instance()) demo->overlapeed = true;
}

}  // namespace linefall
