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
  if (held && !backLatest_) backPressQueued_ = true;
  backLatest_ = held;
}

void Input::Sample() {
  wentDown_ = wentUp_ = false;
  for (const Event& e : queue_) {
    position_ = e.position;
    switch (e.action) {
      case PointerAction::Down:
        if (!held_) wentDown_ = true;
        held_ = true;
        break;
      case PointerAction::Move:
        break;
      case PointerAction::Up:
        if (held_) wentUp_ = true;
        held_ = false;
        break;
    }
  }
  queue_.clear();
  backWentDown_ = backPressQueued_;
  backPressQueued_ = false;
  backHeld_ = backLatest_;
}

}  // namespace lf
