// The stuck watchdog: while a level runs, a ball that stays within `safetyRadius` of the point
// where it last moved away for `restart_Timer` seconds restarts the level.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"

namespace linefall {

class BounceBallScript final : public lf::Behaviour {
  LF_COMPONENT(BounceBallScript)

 public:
  lf::Ref<lf::Transform> ball;
  float safetyRadius = 2;
  float restart_Timer = 5;
  bool isBallStuck = false;
  float stuckTimer = 0;
  lf::Vector3 initial_Position;
  float Distance = 0;

  // Watches `tra`, anchored where it is now.
  void SetBall(lf::Transform& tra);
  bool IsStuck();
  void RestartGame();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { world().Provide(*this); }
  void EveryFrame() override;
};

}  // namespace linefall
