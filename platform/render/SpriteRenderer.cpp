/*
 * Turns a sprite and its object's transform into one painter call in screen pixels, lists the
 * editable fields for a visitor, and builds the tween that fades the colour.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"

namespace lf {

void SpriteRenderer::Draw(Painter& painter, const CameraView& view) {
  if (!sprite || color.a <= 0) return;
  const Transform& t = transform();
  const Vector3 scale = t.LossyScale();
  // At 50 pixels a unit, a picture 200 reference pixels wide is 2 units and so 100 pixels, before
  // the object's scale.
  const Vector2 size = sprite->Size() * view.PixelsPerUnit();
  const Vector3 centre = view.WorldToScreen(t.Position());
  // A negative scale mirrors the picture, as flipping does.
  painter.DrawSprite(*sprite, centre.XY(), {size.x * std::abs(scale.x), size.y * std::abs(scale.y)},
                     t.Rotation(), color, flipX != (scale.x < 0), flipY != (scale.y < 0));
}

void SpriteRenderer::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("flipX", flipX);
  v("flipY", flipY);
  SortingFields(v);
}

Tween FadeTo(SpriteRenderer& renderer, float alpha, float duration) {
  // Both lambdas hold the renderer by reference, so neither may run after it is destroyed.
  return Tween::Alpha(
      renderer, [&renderer] { return renderer.color; },
      [&renderer](Color c) { renderer.color = c; }, alpha, duration);
}

}  // namespace lf
