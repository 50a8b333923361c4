/*
 * Builds one circle and remembers the radius used, so that ShapeChanged can spot edits.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Field.h"

namespace lf {

void CircleCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("radius", radius, {0, 1e4});
}

void CircleCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) {
  builtRadius_ = radius;
  // Radius 0.5 at scale (2, -3) gives 1.5.
  sink.Circle(Scaled(offset, scale), radius * std::max(std::abs(scale.x), std::abs(scale.y)));
}

}  // namespace lf
