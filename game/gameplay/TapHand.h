// The hand that shows where to tap before a level starts. It points beside the TAP TO START
// label; when the level's ball sits under it there, it moves to its other place, so that the
// ball is never hidden.
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Behaviour.h"

namespace linefall {

class TapHand final : public lf::Behaviour {
  LF_COMPONENT(TapHand)

 public:
  lf::Vector2 otherPosition;  // anchored position of the other place (editor-set)

  void Fields(lf::FieldVisitor& v) override;

 private:
  // The layout and its ball are placed by the gameplay screen's first frame, before this one.
  void FirstFrame() override;
};

}  // namespace linefall
