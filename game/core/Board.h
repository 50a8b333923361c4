// The board as the level's pieces and the drawing see it: whether what moves on it rests,
// whether it takes strokes and which control's press may start one, a star taken, the layout
// placed on it. The gameplay screen is the board and provides itself as one, so that the pieces
// and the drawing ask the world for it without knowing the screen.
#pragma once

#include <string>

#include "platform/math/Math.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"

namespace linefall {

class Board : public lf::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "Board";

  // A panel covers the board: what moves on it rests until the panel goes.
  virtual bool Resting() const = 0;
  // Whether the board takes strokes: no panel is up (before the tap to start as after it).
  virtual bool StrokesOpen() const = 0;
  // The one control a press on which still starts a stroke (the tap to start), if any.
  virtual const lf::GameObject* StrokeStartingControl() const = 0;
  // The ball took a star: counted, paid and shown flying to the score.
  virtual void StarTaken(const std::string& star, lf::Vector3 at) = 0;
  // The level's layout on the board, if one is placed.
  virtual lf::GameObject* PlacedLayout() const = 0;

  // No board (a piece shown outside a level): nothing rests.
  static bool AtRest(const lf::World& world) {
    const Board* board = world.Service<Board>();
    return board && board->Resting();
  }
};

}  // namespace linefall
