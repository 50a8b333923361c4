// The drawing controller: turns the player's finger strokes into line segments while a level is
// running. A stroke is straight, from where the finger went down to where it is; when the finger
// is lifted the segment stays, unless its own segment crosses or touches something then, or it
// is shorter than it is wide (a tap, not a stroke).
#pragma once

#include <optional>
#include "game/drawing/Line.h"

#include "game/core/Enums.h"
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

  // The scene's one drawing controller.
  static LineDemo* Instance() { return instance_.get(); }

  // Hides every segment the factory lists.
  void Clear();
  // Takes away the newest kept stroke (never the one being drawn); false if there is none.
  bool Undo();
  // Kept strokes still in the field.
  int KeptStrokes() const;

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override { instance_ = this; }
  void EveryFrame() override;
  // Where the pointer is, on the play field.
  static lf::Vector2 PointerOnField();
  // A segment shorter than its own width was a tap: it is dropped at lift-off.
  static bool TooShort(const Line& line);

  // A drag that ends by starting the level (the tap to start takes the whole screen) is not lost:
  // it becomes the level's first stroke, judged as any other.
  void StrokeFromBeforeTheStart();
  // At lift-off: a tap leaves nothing, a blocked stroke fails in sight, any other is kept.
  void Judge(Line& line);
  static void Sound(SFXType type);

  std::optional<lf::Vector2> downBeforeStart_;  // where a finger went down before the start

  static inline thread_local lf::Ref<LineDemo> instance_;
};

}  // namespace linefall
