/*
 * Turns the point list into separate segments, keeping a copy that reveals later edits.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/object/Field.h"

namespace lf {

void EdgeCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("points", points);
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) {
  builtPoints_ = points;
  // Four points give three segments; zero or one give none.
  for (std::size_t i = 1; i < points.size(); ++i) {
    sink.Segment(Scaled(offset + points[i - 1], scale), Scaled(offset + points[i], scale));
  }
}

}  // namespace lf
