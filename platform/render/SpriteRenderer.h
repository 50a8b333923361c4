// A sprite in the world: drawn centred on its object's world position, sized by the sprite's
// bounds times the object's scale, turned by its world rotation, tinted by `color`.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"

namespace lf {

class Sprite;

class SpriteRenderer final : public Renderer {
  LF_COMPONENT(SpriteRenderer)

 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();  // multiplies the picture, alpha included
  bool flipX = false, flipY = false;

  void Draw(Painter& painter, const CameraView& view) override;
  void Fields(FieldVisitor& v) override;
};

// Moves the renderer's alpha to `alpha` (the other channels stay as they are).
Tween FadeTo(SpriteRenderer& renderer, float alpha, float duration);

}  // namespace lf
