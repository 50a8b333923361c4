// The ball of a level: hangs still until the tap to start, then falls and bounces; caps its
// speed, restarts the level when it leaves the play field or enters a border area, and wins when
// it enters the target. Dressed in the skin chosen in the shop.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/physics/Rigidbody2D.h"

namespace linefall {

class BallScript final : public lf::Behaviour {
  LF_COMPONENT(BallScript)

 public:
  static inline thread_local lf::Ref<BallScript> Instance;

  static constexpr float kSpeedLimitX = 10;
  static constexpr float kSpeedLimitY = 15;
  static constexpr float kFallOutHeight = -50;
  static constexpr float kTargetShrinkTime = 0.3f;

  lf::Ref<lf::Rigidbody2D> rgbd;

  // True makes the body static (it hangs), false dynamic (it falls).
  void SetStatic(bool value);
  // The win.
  void WinPanelOpen();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { Instance = this; }
  void OnActivate() override;
  void FirstFrame() override;
  void EveryFrame() override;
  void OnContactBegin(const lf::Contact&) override;
  void OnTriggerEnter(lf::Collider2D& other) override;
  void RestartLevel();
};

}  // namespace linefall
