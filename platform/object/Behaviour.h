// A component of game logic: it takes part in the first-frame and every-frame steps, and owns
// its delayed calls and timed sequences.
#pragma once

#include <functional>

#include "platform/object/Component.h"
#include "platform/object/Scheduler.h"
#include "platform/time/Routine.h"

namespace lf {

class Behaviour : public Component {
 public:
  Behaviour() { takesFrames_ = true; }

  // Runs `routine` as a timed sequence of this component (at once, up to its first wait).
  RoutineHandle StartRoutine(Routine routine) {
    return Scheduler::Current().Start(*this, std::move(routine));
  }
  void StopAllRoutines() { Scheduler::Current().StopRoutines(*this); }

  void Invoke(std::function<void()> call, float delay) {
    Scheduler::Current().Invoke(*this, std::move(call), delay);
  }
  void InvokeRepeating(std::function<void()> call, float delay, float rate) {
    Scheduler::Current().InvokeRepeating(*this, std::move(call), delay, rate);
  }
  void CancelInvoke() { Scheduler::Current().CancelInvokes(*this); }
};

}  // namespace lf
