// An edge collider: a chain of two-sided line segments through its points, with no area (a drawn
// line, a floor). Content fields: those of Collider2D and "points" [[x, y], ...]. Segments
// shorter than the physics' tolerance (a scale near 0) make no shape. Each segment is a shape of
// its own (Box2D 2.4 smooths joints only for one-sided chains), so a ball rolling fast over a
// joint may hop slightly there.
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace lf {

class EdgeCollider2D final : public Collider2D {
  LF_COMPONENT(EdgeCollider2D)

 public:
  std::vector<Vector2> points = {{-0.5f, 0}, {0.5f, 0}};

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink, Vector2 scale) override;
  bool ShapeChanged() const override { return points != builtPoints_; }

 private:
  std::vector<Vector2> builtPoints_;
};

}  // namespace lf
