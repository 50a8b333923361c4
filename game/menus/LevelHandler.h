// One button of the level grid: the level's number, its face (completed, the next to play, or
// locked), whether it can be pressed, and which of its three stars have been collected. A level
// without a layout yet shows as locked, whatever the progress says; a tap on a locked level
// shakes it with a sound of its own.
#pragma once

#include <optional>

#include "platform/object/Behaviour.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace linefall {

class LevelHandler final : public lf::Behaviour {
  LF_COMPONENT(LevelHandler)

 public:
  // The shake of a locked level: a wobble through these angles (degrees), one step each.
  static constexpr float kShakeAngles[] = {12, -10, 7, -4, 0};
  static constexpr float kShakeStepTime = 0.05f;

  lf::Ref<lf::Text> text;
  int levelID = 0;  // zero-based; the player sees levelID + 1
  lf::Ref<lf::Image> levelButtonImage;
  const lf::Sprite* completed = nullptr;
  const lf::Sprite* selected = nullptr;
  const lf::Sprite* inactive = nullptr;
  // Named like the star objects of the level's layout: both form the star's stored key.
  lf::Ref<lf::Image> star1;
  lf::Ref<lf::Image> star2;
  lf::Ref<lf::Image> star3;
  const lf::Sprite* activeStarSprite = nullptr;
  const lf::Sprite* inactiveStarSprite = nullptr;

  void OnLevelButtonClick();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
  void ShowStar(lf::Image* star) const;
  void Shake();

  std::optional<lf::Sequence> shake_;
};

}  // namespace linefall
