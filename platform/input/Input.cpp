/*
 * Turns queued pointer and back key reports into one frame's state; held_ carries over between
 * frames and decides which queued events count.
 */
#include "platform/input/Input.h"

#include <cassert>

namespace lf {
namespace {
thread_local Input* currentInput = nullptr;
}

Input& Input::Current() {
  assert(currentInput && "no input: the engine is not running");
  return *currentInput;
}

void Input::SetCurrent(Input* input) { currentInput = input; }

void Input::QueuePointer(PointerAction action, Vector2 position) {
  queue_.push_back({action, position});
}

void Input::QueueBack(bool held) {
  // Only the change from released to held counts, so repeated reports of a held key add no press.
  if (held && !backLatest_) backPressQueued_ = true;
  backLatest_ = held;
}

void Input::Sample() {
  wentDown_ = wentUp_ = false;
  events_.clear();
  for (const PointerEvent& e : queue_) {
    position_ = e.position;
    switch (e.action) {
      case PointerAction::Down:
        // A second press while held becomes a move: Down, Down, Up gives Down, Move, Up.
        if (held_) {
          events_.push_back({PointerAction::Move, e.position});
          break;
        }
        wentDown_ = held_ = true;
        pressPosition_ = e.position;
        events_.push_back(e);
        break;
      case PointerAction::Move:
        if (held_) events_.push_back(e);
        break;
      case PointerAction::Up:
        if (!held_) break;
        wentUp_ = true;
        held_ = false;
        events_.push_back(e);
        break;
    }
  }
  queue_.clear();
  // Pressed and released within one frame, the key gives backWentDown_ true and backHeld_ false.
  backWentDown_ = backPressQueued_;
  backPressQueued_ = false;
  backHeld_ = backLatest_;
}

}  // namespace lf
