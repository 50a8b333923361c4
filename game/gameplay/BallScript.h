// The ball of a level: hangs still until the tap to start, then falls and bounces; caps its
// speed, and wins when it enters the target. A ball that leaves the play field, enters a border
// area or comes to rest is a miss: a short cue (a sound and a mark on the spot) and then the
// level starts again. Dressed in the skin chosen in the shop.
#pragma once

#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Routine.h"

namespace linefall {

class BallScript final : public lf::Behaviour {
  LF_COMPONENT(BallScript)

 public:
  static constexpr float kSpeedLimitX = 10;
  static constexpr float kSpeedLimitY = 15;
  static constexpr float kFallOutHeight = -50;
  static constexpr float kTargetShrinkTime = 0.3f;
  static constexpr float kMissCueTime = 0.6f;    // seconds from the miss to the restart
  static constexpr float kMissMarkInset = 1.3f;  // world units the mark keeps from the view's edge

  lf::Ref<lf::Rigidbody2D> rgbd;
  // The mark left where the ball was lost (editor-set).
  const lf::Template* missMark = nullptr;

  // True makes the body static (it hangs), false dynamic (it falls).
  void SetStatic(bool value);
  // The win.
  void WinPanelOpen();
  // The try is lost: the ball stops, the cue plays, and the level restarts after it. Once a try.
  void Missed();
  bool Missing() const { return missed_; }

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { world().Provide(*this); }
  void OnActivate() override;
  void FirstFrame() override;
  void EveryFrame() override;
  void OnContactBegin(const lf::Contact&) override;
  void OnTriggerEnter(lf::Collider2D& other) override;
  void RestartLevel();
  // Where the mark goes: the ball's place, brought inside the visible field.
  lf::Vector3 MarkPoint() const;
  lf::Routine MissCue();

  bool missed_ = false;
};

}  // namespace linefall
