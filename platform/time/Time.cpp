/*
 * Keeps the frame count and game time behind a per-thread current clock; the first advance only
 * opens frame 0, without moving time.
 */
#include "platform/time/Time.h"

#include <cassert>

namespace lf {
namespace {
thread_local Clock* currentClock = nullptr;
}

void Clock::Advance(double delta) {
  if (begun_) {
    ++frame_;
    now_ += delta;
  }
  begun_ = true;
  delta_ = delta;
  fixedFrom_ = now_;
  fixedFrames_ = 0;
}

void Clock::AdvanceFixed(double step) {
  if (begun_) {
    ++frame_;
    ++fixedFrames_;
  }
  begun_ = true;
  // The whole run is multiplied by this step, so it must stay the same within a run: from 1.0,
  // three steps of 0.02 give 1.06.
  now_ = fixedFrom_ + static_cast<double>(fixedFrames_) * step;
  delta_ = step;
}

Clock& Clock::Current() {
  assert(currentClock && "no clock: the engine is not running");
  return *currentClock;
}

void Clock::SetCurrent(Clock* clock) { currentClock = clock; }

}  // namespace lf
