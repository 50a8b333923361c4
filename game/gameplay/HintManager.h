// Hints: the next stroke of the level's stored solution shown as a ghost (a dashed line with a
// finger moving along it) for a few seconds. A level's hint is unlocked once, by a rewarded advert
// or with coins, and stays unlocked under a stored key of its own ("Hint" and the level index).
// While the offer is up the ball waits, as under any gameplay panel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/GameRun.h"
#include "game/services/IAdProvider.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"
#include "platform/ui/Text.h"

namespace linefall {

// One stroke of a stored solution, in world units.
struct HintStroke {
  lf::Vector2 start, end;
};

class HintManager final : public lf::Behaviour, public IAdProvider {
  LF_COMPONENT(HintManager)

 public:
  static constexpr float SHOW_TIME = 4.0f;     // seconds the ghost stays
  static constexpr float PASS_TIME = 1.2f;     // seconds of one pass of the finger
  static constexpr float DASH_SPACING = 0.4f;  // world units from dash to dash
  static constexpr float NOTICE_TIME = 2.5f;   // seconds a notice on the offer stays

  int hintCost = 100;  // coins (editor-set)
  const lf::Template* dashPrefab = nullptr;
  const lf::Template* fingerPrefab = nullptr;
  lf::Ref<lf::Text> noticeText;  // on the offer panel
  lf::Ref<lf::Text> costText;    // the coin button's label
  // The first level teaches the one gesture: from the moment it is laid out, before the ball
  // falls, its solution's first stroke is drawn by a ghost finger under this label. It comes
  // back with every try until the player has kept a stroke of their own.
  lf::Ref<lf::GameObject> lessonLabel;
  int lessonLevel = 0;

  // The stored key of a level's hint.
  static std::string Key(int level) { return "Hint" + std::to_string(level); }
  static bool Unlocked(int level);
  // The drag strokes of a solution script, in order; nothing when the script does not parse.
  static std::optional<std::vector<HintStroke>> ParseSolution(const std::string& script,
                                                              const std::string& name,
                                                              std::string& error);
  // The stored solution of a level (its index from 0), from the content folder.
  static std::optional<std::vector<HintStroke>> LoadSolution(int level, std::string& error);

  void OnHintButtonClick();
  void OnHintWatchAdClick();
  void OnHintCoinsClick();
  void OnHintCloseClick();
  // Called once the level is laid out: the lesson begins on the lesson's level.
  void LevelShown();
  bool LessonShowing() const { return lessonLabel && lessonLabel->ActiveSelf(); }

  void WatchAd_Success() override;
  void WatchAd_Failed() override {}

  // Whether a ghost is on the field now.
  bool Showing() const { return !ghost_.empty(); }

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { world().Provide(*this); }
  void Unlock();
  void ShowNext();
  void ShowNotice(const std::string& text);
  void RemoveGhost();
  lf::Routine Ghost(HintStroke stroke, bool untilFirstStroke = false);
  // Whether the player has kept a stroke.
  // The level being played (the run's).
  int Level() const { return GameRun::Of(world()).level; }
  bool StrokeKept() const;
  // Whether the lesson has done its work: a stroke kept, or the level won.
  bool LessonOver() const;
  lf::Routine Notice();

  std::vector<lf::Ref<lf::GameObject>> ghost_;
  lf::RoutineHandle ghostRoutine_;
  lf::RoutineHandle noticeRoutine_;
};

}  // namespace linefall
