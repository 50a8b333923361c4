// Input: one primary pointer (the mouse's left button or the first touch) and the back key
// (Escape, or the phone's back button), sampled once at the start of each frame. Window events
// and the automation harness feed the same queue, so a script's tap is a player's tap.
#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace lf {

class Input {
 public:
  enum class PointerAction { Down, Move, Up };

  // Queued until the next Sample(); positions in screen pixels, origin top left, y down.
  void QueuePointer(PointerAction action, Vector2 position);
  void QueueBack(bool held);

  // Applies what was queued since the last frame.
  void Sample();

  bool WentDown() const { return wentDown_; }
  bool WentUp() const { return wentUp_; }
  bool Held() const { return held_; }
  Vector2 Position() const { return position_; }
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
  static bool BackKeyHeld() { return Current().BackHeld(); }
  static bool BackKeyPressed() { return Current().BackWentDown(); }

 private:
  struct Event {
    PointerAction action;
    Vector2 position;
  };
  std::vector<Event> queue_;
  // The latest state the events told, and whether a press arrived since the last sample (a press
  // and its release can both arrive within one frame).
  bool backLatest_ = false, backPressQueued_ = false;
  bool wentDown_ = false, wentUp_ = false, held_ = false;
  bool backHeld_ = false, backWentDown_ = false;
  Vector2 position_;
};

}  // namespace lf
