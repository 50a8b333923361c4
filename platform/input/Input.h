// Input: one primary pointer (the mouse's left button or the first touch) and the back key
// (Escape, or the phone's back button), sampled once at the start of each frame. Window events
// and the automation harness feed the same queue, so a script's tap is a player's tap. A frame
// keeps every pointer event that arrived in it, in order: a fast finger can go down, move and
// lift between two frames, and where it went down matters as much as where it is.
#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace lf {

class Input {
 public:
  enum class PointerAction { Down, Move, Up };
  struct PointerEvent {
    PointerAction action;
    Vector2 position;
  };

  // Queued until the next Sample(); positions in screen pixels, origin top left, y down.
  void QueuePointer(PointerAction action, Vector2 position);
  void QueueBack(bool held);

  // Applies what was queued since the last frame.
  void Sample();

  // This frame's pointer events, oldest first, as a well-formed sequence: a press before its
  // moves and its release, no second press while one is held, no move or release without one.
  const std::vector<PointerEvent>& Events() const { return events_; }
  bool WentDown() const { return wentDown_; }
  bool WentUp() const { return wentUp_; }
  bool Held() const { return held_; }
  Vector2 Position() const { return position_; }
  // Where the press now held, or the latest one, went down.
  Vector2 PressPosition() const { return pressPosition_; }
  bool BackHeld() const { return backHeld_; }
  // The back key went down in this frame: one press, however long it is then held.
  bool BackWentDown() const { return backWentDown_; }

  static Input& Current();
  static void SetCurrent(Input* input);

  // What game code reads.
  static bool PointerDown() { return Current().WentDown(); }
  static bool PointerUp() { return Current().WentUp(); }
  static bool PointerHeld() { return Current().Held(); }
  static Vector2 PointerPosition() { return Current().Position(); }
  static const std::vector<PointerEvent>& PointerEvents() { return Current().Events(); }
  static bool BackKeyHeld() { return Current().BackHeld(); }
  static bool BackKeyPressed() { return Current().BackWentDown(); }

 private:
  std::vector<PointerEvent> queue_, events_;
  // The latest state the events told, and whether a press arrived since the last sample (a press
  // and its release can both arrive within one frame).
  bool backLatest_ = false, backPressQueued_ = false;
  bool wentDown_ = false, wentUp_ = false, held_ = false;
  bool backHeld_ = false, backWentDown_ = false;
  Vector2 position_, pressPosition_;
};

}  // namespace lf
