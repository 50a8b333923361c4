/*
 * Counts frames and game time. The first advance only sets the delta, so frame 0 is at time 0:
 * fixed steps of 0.02 give times 0, 0.02, 0.04.
 */
#include "platform/time/Time.h"

#include <cassert>

namespace lf {
namespace {
thread_local Clock* current = nullptr;
}

void Clock::Advance(double delta) {
  if (begun_) {
    ++frame_;
    now_ += delta;
  }
  begun_ = true;
  delta_ = delta;
}

void Clock::AdvanceFixed(double step) {
  if (begun_) ++frame_;
  begun_ = true;
  now_ = static_cast<double>(frame_) * step;
  delta_ = step;
}

Clock& Clock::Current() {
  assert(current && "no clock: the engine is not running");
  return *current;
}

void Clock::SetCurrent(Clock* clock) { current = clock; }

}  // namespace lf
