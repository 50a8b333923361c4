// The target the ball must reach, idling with one of three endless animations chosen at random
// each time the level starts; and the object whose touch by the ball reveals a hidden target.
// Until it is revealed, a hidden target's place shows as a faint outline, so that the level
// never opens with nothing to aim at.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace lf {
class GameObject;
class Sprite;
}  // namespace lf

namespace linefall {

enum class TargetAnimationType { ScaleUpDown = 0, UpDown = 1, Rotate = 2 };
inline constexpr int kTargetAnimationTypeCount = 3;

class Target final : public lf::Behaviour {
  LF_COMPONENT(Target)

 public:
  static constexpr float maxAnimationValue = 0.7f;  // largest scale of the pulse
  static constexpr float kSmallestScale = 0.5f;
  static constexpr float minAnimationValue = 0.5f;  // how far below its rest height it bobs
  static constexpr float kRise = 0.5f;
  static constexpr float scaleAnimationTime = 0.25f;
  static constexpr float kSwingAngle = 45;
  static constexpr float kSwingTime = 2;

  TargetAnimationType targetAnimationType = TargetAnimationType::ScaleUpDown;
  float yValue = 0;  // the rest height of the current bob

  void PlayAnimation();
  void ScaleUpDownAnimation();
  void UpDownAnimation();
  void RotateAnimation();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
};

class RevealTarget final : public lf::Behaviour {
  LF_COMPONENT(RevealTarget)

 public:
  lf::Ref<lf::GameObject> TargetObject;
  const lf::Sprite* outline = nullptr;  // drawn where the hidden target will appear
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
  void EveryFrame() override;
  void OnContactBegin(const lf::Contact& contact) override;

  // The outline this switch drew (one a target, however many switches reveal it).
  lf::Ref<lf::GameObject> outline_;
};

}  // namespace linefall
