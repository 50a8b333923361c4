/*
 * Keeps a list of balls in play and tunes their gravity from a slider. Each frame prunes the list,
 * removes balls that fell too low and drops a new one if none is left. Drop and RemoveBall keep
 * the list in step with the world, and ApplyGravity writes the slider's value to the balls and the
 * label.
 */
#include "app/sandbox/SandboxControls.h"

#include <cstdio>

#include "platform/log/Log.h"
#include "platform/object/World.h"

namespace linefall {

void SandboxControls::Fields(lf::FieldVisitor& v) {
  v("ballPrefab", ballPrefab);
  v("spawnPoint", spawnPoint);
  v("drawing", drawing);
  v("gravitySlider", gravitySlider);
  v("gravityText", gravityText);
  v("gravityLabel", gravityLabel);
  v("balls", balls);
  v("maxBalls", maxBalls);
  v("floorHeight", floorHeight);
}

float SandboxControls::GravityScale() const { return gravitySlider ? gravitySlider->Value() : 1; }

void SandboxControls::FirstFrame() {
  if (gravitySlider) {
    // The slider may outlive this component at the end of the scene.
    gravitySlider->onValueChanged.push_back([self = lf::Ref<SandboxControls>(this)](float value) {
      if (self) self->ApplyGravity(value);
    });
  }
  // The listener hears later changes only, so the scene's first balls and the label are set here.
  ApplyGravity(GravityScale());
}

void SandboxControls::EveryFrame() {
  std::erase_if(balls, [](const lf::Ref<lf::Rigidbody2D>& b) { return !b || b->Destroying(); });
  // RemoveBall erases from balls, which would invalidate a loop over it, so the loop walks a copy.
  const std::vector<lf::Ref<lf::Rigidbody2D>> inPlay = balls;
  for (const auto& ball : inPlay) {
    if (ball->transform().Position().y < floorHeight) RemoveBall(*ball);
  }
  if (balls.empty()) Drop();
}

void SandboxControls::RemoveBall(lf::Rigidbody2D& ball) {
  std::erase_if(balls, [&ball](const lf::Ref<lf::Rigidbody2D>& b) { return b == &ball; });
  gameObject().world()->Destroy(ball.gameObject());
}

void SandboxControls::Drop() {
  if (!ballPrefab) {
    lf::Log::Error("The sandbox has no ball template");
    return;
  }
  lf::GameObject& copy = gameObject().world()->Instantiate(ballPrefab->Root());
  auto* body = copy.GetComponent<lf::Rigidbody2D>();
  if (!body) {
    lf::Log::Error("The sandbox's ball template has no Rigidbody2D");
    gameObject().world()->Destroy(copy);
    return;
  }
  if (spawnPoint) copy.transform().Position(spawnPoint->Position());
  // A new ball has missed earlier slider changes, so it takes the present value here.
  body->gravityScale = GravityScale();
  // Balls already gone must not count towards maxBalls. With a limit of 6, a seventh live ball
  // pushes out the front one; a limit of 0 or less means no limit.
  std::erase_if(balls, [](const lf::Ref<lf::Rigidbody2D>& b) { return !b || b->Destroying(); });
  balls.push_back(body);
  while (maxBalls > 0 && static_cast<int>(balls.size()) > maxBalls) RemoveBall(*balls.front());
}

void SandboxControls::Clear() {
  if (drawing) drawing->Clear();
}

void SandboxControls::ApplyGravity(float scale) {
  for (const auto& ball : balls) {
    if (ball) ball->gravityScale = scale;
  }
  if (!gravityText) return;
  char value[16];
  std::snprintf(value, sizeof value, "%.1f", scale);
  gravityText->text = gravityLabel + " " + value + "x";
}

}  // namespace linefall
