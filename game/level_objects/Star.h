// A collectible star: blinks in its own rhythm until the ball passes through it; then it is
// counted, remembered for good together with its coins, flies a coin to the counter and shrinks
// away. A star collected in an earlier try of the level is not there to take again: a faint
// outline shows where it was, so the player sees which stars are still to get.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/render/Sprite.h"

namespace linefall {

class Star final : public lf::Behaviour {
  LF_COMPONENT(Star)

 public:
  static constexpr float kShrinkTime = 0.1f;
  // The faintest a blinking star gets, so that it never looks missing.
  static constexpr float kDimmest = 0.6f;

  float randomTime = 0;      // each fade step of the blink, seconds
  float randomWaitTime = 0;  // the hold at full opacity after the blinks, seconds
  std::string objName;       // the star's key in the store
  // The outline left in the place of a star already collected (editor-set).
  const lf::Sprite* bankedSprite = nullptr;

  // One blink cycle; its last step starts the next.
  void FadeInOut();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
  void Blink(int step);
  void OnTriggerEnter(lf::Collider2D& other) override;

  bool banked_ = false;  // collected in an earlier try: only the outline shows
};

}  // namespace linefall
