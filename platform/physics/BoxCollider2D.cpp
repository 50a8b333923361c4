/*
 * Builds a four-cornered polygon from size and offset, and remembers the size used so that
 * ShapeChanged can spot later edits.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace lf {

void BoxCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("size", size, {0, 1e4});
}

void BoxCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) {
  // The default is written back into size, so later builds keep it even if the sprite changes.
  if (size == Vector2{}) {
    const auto* renderer = GetComponent<SpriteRenderer>();
    size = renderer && renderer->sprite ? renderer->sprite->Size() : Vector2{1, 1};
  }
  builtSize_ = size;
  // Size (2, 1) gives corners at 1 and 0.5 either side of the offset.
  Vector2 h{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f};
  const Vector2 corners[] = {
      Scaled(offset + Vector2{-h.x, -h.y}, scale), Scaled(offset + Vector2{h.x, -h.y}, scale),
      Scaled(offset + Vector2{h.x, h.y}, scale), Scaled(offset + Vector2{-h.x, h.y}, scale)};
  sink.Polygon(corners, 4);
}

}  // namespace lf
