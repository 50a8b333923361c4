// A polygon collider: one outline, in either winding. A concave outline, or one of more than
// eight points, is split into triangles; an outline that crosses itself or has no area makes no
// shape and logs an error. Content fields: those of Collider2D and "points" [[x, y], ...].
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace lf {

class PolygonCollider2D final : public Collider2D {
  LF_COMPONENT(PolygonCollider2D)

 public:
  std::vector<Vector2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink, Vector2 scale) override;
  bool ShapeChanged() const override { return points != builtPoints_; }

 private:
  std::vector<Vector2> builtPoints_;
  bool built_ = false;
};

// Splits a simple outline into triangles, counter-clockwise; false when the outline crosses
// itself or has no area.
bool Triangulate(std::vector<Vector2> outline, std::vector<Vector2>& triangles);

}  // namespace lf
