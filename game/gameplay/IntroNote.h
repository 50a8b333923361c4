// The line that introduces a level's new piece ("Belts carry the ball along."), from the
// IntroNotes data: shown on the board the first time the level is played and never again. The
// store remembers a shown note under "Intro" and the level's index (from 0), set as it shows.
// It stands in one of a few bands across the field, clear of the ball's start and the target (a
// hidden one too) and, where a band allows, of the stars, and goes at the first stroke, at the
// win, or after SHOW_TIME seconds.
#pragma once

#include <string>
#include <vector>

#include "game/gameplay/IntroNotes.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"
#include "platform/ui/Text.h"

namespace linefall {

class IntroNote final : public lf::Behaviour {
  LF_COMPONENT(IntroNote)

 public:
  static constexpr float SHOW_TIME = 6.0f;  // seconds

  const IntroNotes* notes = nullptr;
  lf::Ref<lf::GameObject> card;  // on the board, inactive until a note shows
  lf::Ref<lf::Text> label;       // on the card
  // World heights where the note may stand, its middle.
  std::vector<float> bands{4.4f, 3.2f, 2.0f, 0.8f, -0.4f, -1.6f, -2.8f, -4.0f, -5.2f, -6.4f};

  static std::string Key(int level) { return "Intro" + std::to_string(level); }
  static bool Seen(int level);
  // Called once the level is laid out.
  void LevelShown(int level);
  bool Showing() const;

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { world().Provide(*this); }
  // The band clear of the ball's start and every target, and of the stars where one is.
  float FreestBand() const;
  lf::Routine Show();

  lf::RoutineHandle routine_;
};

}  // namespace linefall
