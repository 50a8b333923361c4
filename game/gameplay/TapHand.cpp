/*
 * Tests once, on the first frame, whether the ball overlaps the hand's rectangle on screen, and if
 * so moves the hand to its other position. Without a rectangle, ball, camera or sprite the hand
 * stays put.
 */
#include "game/gameplay/TapHand.h"

#include <algorithm>

#include "game/gameplay/BallScript.h"
#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace linefall {
namespace {

// How much larger than its rectangle the hand grows as it pulses.
constexpr float kPulse = 1.1f;

}  // namespace

void TapHand::Fields(lf::FieldVisitor& v) { v("otherPosition", otherPosition); }

void TapHand::FirstFrame() {
  auto* rect = lf::RectTransform::Of(&transform());
  BallScript* ball = world().Service<BallScript>();
  lf::Camera* camera = lf::Camera::Main();
  if (!rect || !ball || !camera) return;
  const auto* renderer = ball->GetComponent<lf::SpriteRenderer>();
  if (!renderer || !renderer->sprite) return;
  // Both in screen pixels.
  const lf::Vector3 centre = camera->WorldToScreenPoint(ball->transform().Position());
  // A point half the sprite's scaled width to the right, projected as well, gives the ball's
  // radius in pixels.
  const lf::Vector3 edge = camera->WorldToScreenPoint(
      ball->transform().Position() +
      lf::Vector3{renderer->sprite->Size().x * ball->transform().LossyScale().x / 2, 0, 0});
  const float radius = std::abs(edge.x - centre.x);
  const auto corners = rect->WorldCorners();
  // Taking the min and max of opposite corners keeps the bounds ordered whichever way the axes
  // run.
  const float left = std::min(corners[0].x, corners[2].x),
              right = std::max(corners[0].x, corners[2].x);
  const float top = std::min(corners[0].y, corners[2].y),
              bottom = std::max(corners[0].y, corners[2].y);
  // The growth is split between two sides: a hand 200 pixels wide gains 10 on each.
  const float growX = (right - left) * (kPulse - 1) / 2, growY = (bottom - top) * (kPulse - 1) / 2;
  // The ball counts as a square here, so a near miss at a corner also moves the hand.
  const bool covers = centre.x + radius > left - growX && centre.x - radius < right + growX &&
                      centre.y + radius > top - growY && centre.y - radius < bottom + growY;
  if (covers) rect->AnchoredPosition(otherPosition);
}

}  // namespace linefall
