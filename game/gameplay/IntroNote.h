// The line that introduces a level's new piece ("Belts carry the ball along."), from the
// IntroNotes data: shown on the board the first time the level is played and never again. The
// store remembers a shown note under "Intro" and the level's index (from 0), set as it shows.
// It stands in whichever of a few bands across the field is farthest from the ball's start and
// the target (a hidden one too), so that it covers neither, and goes at the first stroke, at the
// win, or after SHOW_TIME seconds.
#pragma once

#include <string>
#include <vector>

#include "game/gameplay/IntroNotes.h"
#include "platform/object/Behaviour.h"
#include "platform/ui/Text.h"

namespace linefall {

class IntroNote final : public lf::Behaviour {
  LF_COMPONENT(IntroNote)

 public:
  static inline thread_local lf::Ref<IntroNote> Instance;

  static constexpr float SHOW_TIME = 6.0f;  // seconds

  const IntroNotes* notes = nullptr;
  lf::Ref<lf::GameObject> card;  // on the board, inactive until a note shows
  lf::Ref<lf::Text> label;       // on the card
  // World heights where the note may stand, its middle.
  std::vector<float> bands{4.4f, 0.0f, -6.4f};

  static std::string Key(int level) { return "Intro" + std::to_string(level); }
  static bool Seen(int level);
  // Called once the level is laid out.
  void LevelShown(int level);
  bool Showing() const;

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { Instance = this; }
  // The band farthest from the ball's start and every target.
  float FreestBand() const;
  lf::Routine Show();

  lf::RoutineHandle routine_;
};

}  // namespace linefall
