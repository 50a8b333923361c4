// The sandbox's balls and its panel. Drop adds a ball at the spawn point (beyond maxBalls the
// oldest goes); Clear takes the drawn strokes away; the slider sets every ball's gravity scale,
// new ones included, and its label shows the value. A ball that falls below floorHeight is
// removed, and when none is left a new one drops, so that something always moves.
#pragma once

#include <string>
#include <vector>

#include "app/sandbox/SandboxDrawing.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Field.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace linefall {

class SandboxControls final : public lf::Behaviour {
  LF_COMPONENT(SandboxControls)

 public:
  const lf::Template* ballPrefab = nullptr;
  lf::Ref<lf::Transform> spawnPoint;
  lf::Ref<SandboxDrawing> drawing;
  lf::Ref<lf::Slider> gravitySlider;
  lf::Ref<lf::Text> gravityText;
  std::string gravityLabel = "GRAVITY";
  // The balls in play, oldest first; content lists those the scene starts with.
  std::vector<lf::Ref<lf::Rigidbody2D>> balls;
  int maxBalls = 6;
  float floorHeight = -11;  // world y

  void Drop();
  void Clear();
  // The slider's value, or 1 without a slider.
  float GravityScale() const;

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
  void EveryFrame() override;
  void ApplyGravity(float scale);
  void RemoveBall(lf::Rigidbody2D& ball);
};

}  // namespace linefall
