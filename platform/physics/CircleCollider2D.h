// A circle collider. Content fields: those of Collider2D and "radius" at scale 1; the larger of
// the object's x and y scales applies to it.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lf {

class CircleCollider2D final : public Collider2D {
  LF_COMPONENT(CircleCollider2D)

 public:
  float radius = 0.5f;

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink, Vector2 scale) override;
  bool ShapeChanged() const override { return radius != builtRadius_; }

 private:
  float builtRadius_ = 0;
};

}  // namespace lf
