// The drawing controller: turns the player's finger strokes into line segments. A stroke is
// straight, from exactly where the finger went down to where it is, and shows from that moment,
// before the tap to start as after it; when the finger is lifted the segment stays, unless its
// own segment crosses or touches something then, or it is shorter than it is wide (a tap, not a
// stroke). Only a press on the open board starts one: a press on a button, a panel or an advert,
// or in the margin beside the board, never becomes a stroke, however it ends.
#pragma once

#include "game/core/Enums.h"
#include "game/drawing/Line.h"
#include "game/drawing/LineFactory.h"

namespace linefall {

class LineDemo final : public lf::Behaviour {
  LF_COMPONENT(LineDemo)

 public:
  static constexpr float kWidth = 0.1f;
  static constexpr lf::Color kColor{0.169f, 0.176f, 0.259f, 1};  // ink, #2B2D42

  lf::Ref<LineFactory> lineFactory;
  lf::Ref<Line> drawnLine;
  // Whether the stroke in progress would be rejected if the finger were lifted now (at lift-off,
  // the verdict on the stroke that ended).
  bool overlapeed = false;

  // Hides every segment the factory lists.
  void Clear();
  // Takes away the newest kept stroke (never the one being drawn); false if there is none.
  bool Undo();
  // Kept strokes still in the field.
  int KeptStrokes() const;

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { world().Provide(*this); }
  void EveryFrame() override;
  // A screen point on the play field.
  static lf::Vector2 OnField(lf::Vector2 screen);
  // Whether a press at this screen point starts a stroke: strokes are open (no panel is up) and
  // the point is on the board with nothing of the interface over it but the tap to start, which
  // takes the whole screen (a drag that ends by starting the level is the level's first stroke).
  bool StartsStroke(lf::Vector2 screen) const;
  // A segment shorter than its own width was a tap: it is dropped at lift-off.
  static bool TooShort(const Line& line);

  void Begin(lf::Vector2 screen);
  void Follow(lf::Vector2 screen);
  // At lift-off: a tap leaves nothing (wherever it lands), a blocked stroke fails in sight, any
  // other is kept.
  void Judge(Line& line);
};

}  // namespace linefall
