/*
 * Sets up one button of the level grid from the stored progress and answers its taps. The first
 * frame chooses the label, face, pressability and stars, and these are not refreshed later. A tap
 * checks the progress again, then either opens the level or shakes the button.
 */
#include "game/menus/LevelHandler.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/gameplay/LevelData.h"
#include "game/services/AnalyticsDetail.h"
#include "game/services/MenuActions.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/ui/Button.h"

namespace linefall {

void LevelHandler::Fields(lf::FieldVisitor& v) {
  v("text", text);
  v("levelID", levelID);
  v("levelButtonImage", levelButtonImage);
  v("completed", completed);
  v("selected", selected);
  v("inactive", inactive);
  v("star1", star1);
  v("star2", star2);
  v("star3", star3);
  v("activeStarSprite", activeStarSprite);
  v("inactiveStarSprite", inactiveStarSprite);
}

void LevelHandler::FirstFrame() {
  if (text) text->text = std::to_string(levelID + 1);
  // The object is named by the zero-based index while the label shows one more: levelID 4 is named
  // "4" and reads "5".
  gameObject().Name(std::to_string(levelID));

  const int unlocked = Constance::LevelCompleted();
  const bool playable = levelID <= unlocked && LevelData::HasLayout(levelID);
  // With 3 levels completed, 0 to 2 show completed, 3 shows selected and the rest inactive. A
  // missing layout gives inactive even below 3.
  const lf::Sprite* face = !playable ? inactive : levelID < unlocked ? completed : selected;
  if (levelButtonImage) levelButtonImage->sprite = face;
  if (auto* button = GetComponent<lf::Button>()) {
    button->interactable = playable;
    // Refused taps go to the same handler, whose own check leads to the shake.
    button->onRefusedClick.AddListener([self = lf::Ref<LevelHandler>(this)] {
      if (self) self->OnLevelButtonClick();
    });
  }

  ShowStar(star1.get());
  ShowStar(star2.get());
  ShowStar(star3.get());
}

void LevelHandler::ShowStar(lf::Image* star) const {
  if (!star) return;
  // Must be built exactly as Star builds its key, level index then object name, or the star would
  // never show as collected.
  const std::string key = std::to_string(levelID) + star->gameObject().Name();
  star->sprite = Constance::GetStarValue(key) == 1 ? activeStarSprite : inactiveStarSprite;
}

void LevelHandler::OnLevelButtonClick() {
  // The face already says so; this keeps a level without a layout from ever opening.
  if (!LevelData::HasLayout(levelID) || levelID > Constance::LevelCompleted()) {
    lf::Log::Info("Level " + std::to_string(levelID + 1) + " is locked");
    Shake();
    return;
  }
  if (auto* analytics = world().Service<AnalyticsDetail>())
    analytics->RegiterAnalyticsEvent("play_game");
  OpenLevel(world(), levelID);
  PlaySound(world(), SFXType::ButtonClick);
}

void LevelHandler::Shake() {
  PlaySound(world(), SFXType::LevelLocked);
  // A tap in the middle of a shake starts it again from where the button leans.
  if (shake_) shake_->Kill();
  shake_.emplace();
  // Five steps of 0.05 seconds make a quarter of a second, and the closing angle of 0 leaves the
  // button upright.
  for (float angle : kShakeAngles) {
    shake_->Append(lf::Tween::LocalRotate(transform(), {0, 0, angle}, kShakeStepTime));
  }
  shake_->SetLink(*this);
}

}  // namespace linefall
