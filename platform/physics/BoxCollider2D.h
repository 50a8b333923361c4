// A box collider. Content fields: those of Collider2D and "size" [w, h] at scale 1. A size left
// at [0, 0] is taken from the object's sprite renderer when the collider joins the world (the
// sprite's size), or is 1 x 1 without a sprite.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lf {

class BoxCollider2D final : public Collider2D {
  LF_COMPONENT(BoxCollider2D)

 public:
  Vector2 size;

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink, Vector2 scale) override;
  bool ShapeChanged() const override { return size != builtSize_; }

 private:
  Vector2 builtSize_;
};

}  // namespace lf
