/*
 * Runs delayed calls and coroutines for components, driven by the frame clock. Start resumes a
 * routine at once up to its first wait; BeginWait leaves the wait's kind, deadline and frame in
 * the promise, and RunDue or, later in the frame, RunEndOfFrame reads them to decide when to
 * resume. Cancelling and stopping set flags, and entries are erased at the end of a pass, so
 * indices stay valid while callbacks run. SetCurrent must install a scheduler on the thread before
 * Current is used.
 */
#include "platform/object/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/time/Time.h"

namespace lf {
namespace {

thread_local Scheduler* currentScheduler = nullptr;

}  // namespace

namespace detail {
void BeginWait(Routine::promise_type& p, Routine::Wait wait, double seconds) {
  // The frame is kept beside the deadline because RunDue wants a later frame too: a wait of 0
  // seconds begun in frame 10 resumes in frame 11 at the earliest.
  p.wait = wait;
  p.until = Clock::Current().Now() + seconds;
  p.frame = Clock::Current().Frame();
}
}  // namespace detail

bool RoutineHandle::Running() const { return scheduler_ && scheduler_->Running(id_); }

void RoutineHandle::Stop() const {
  if (scheduler_) scheduler_->Stop(id_);
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (auto& e : routines_) {
    if (e.handle) e.handle.destroy();
  }
  if (currentScheduler == this) currentScheduler = nullptr;
}

Scheduler& Scheduler::Current() {
  assert(currentScheduler && "no scheduler: the engine is not running");
  return *currentScheduler;
}

void Scheduler::SetCurrent(Scheduler* scheduler) { currentScheduler = scheduler; }

void Scheduler::Invoke(Component& owner, std::function<void()> call, double delay) {
  calls_.push_back({Ref<Component>(owner), std::move(call), Clock::Current().Now() + delay, 0});
}

void Scheduler::InvokeRepeating(Component& owner, std::function<void()> call, double delay,
                                double rate) {
  // A rate of 0 is how RunDue recognises a one-time call.
  assert(rate > 0);
  calls_.push_back({Ref<Component>(owner), std::move(call), Clock::Current().Now() + delay, rate});
}

void Scheduler::CancelInvokes(Component& owner) {
  for (auto& c : calls_) {
    if (c.owner.get() == &owner) c.cancelled = true;
  }
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  // From here the scheduler owns the coroutine frame and has to destroy it on each path.
  Routine::Handle h = routine.Release();
  if (!owner.ActiveAndEnabled()) {
    // As a sequence on an inactive object would be dropped at once.
    h.destroy();
    return {};
  }
  std::uint64_t id = nextId_++;
  routines_.push_back({id, Ref<Component>(owner), h});
  // The first stretch runs before Start returns, so a routine that never waits has already ended
  // when the caller gets its handle.
  Resume(routines_.size() - 1);
  return {this, id};
}

bool Scheduler::Running(std::uint64_t id) const {
  for (const auto& e : routines_) {
    if (e.id == id) return !e.stopped;
  }
  return false;
}

void Scheduler::Stop(std::uint64_t id) {
  for (auto& e : routines_) {
    if (e.id != id || e.stopped) continue;
    e.stopped = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (id != running_ && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void Scheduler::StopRoutines(Component& owner) {
  // Ids are gathered first so that this loop is over before Stop destroys frames.
  std::vector<std::uint64_t> ids;
  for (const auto& e : routines_) {
    if (e.owner.get() == &owner && !e.stopped) ids.push_back(e.id);
  }
  for (auto id : ids) Stop(id);
}

void Scheduler::Resume(std::size_t index) {
  std::uint64_t id = routines_[index].id;
  Routine::Handle h = routines_[index].handle;
  // A routine may start another, which nests Resume; restoring the outer id lets Stop still
  // recognise the outer routine as the running one.
  std::uint64_t outer = running_;
  running_ = id;
  h.resume();
  running_ = outer;
  // The vector may have grown while the routine ran.
  for (auto& e : routines_) {
    if (e.id != id) continue;
    if (h.done() || e.stopped) {
      h.destroy();
      e.handle = {};
      e.stopped = true;
    }
    break;
  }
}

void Scheduler::RunDue() {
  const double now = Clock::Current().Now();
  const std::uint64_t frame = Clock::Current().Frame();

  // Calls added during the pass lie beyond this count and wait for the next one.
  const std::size_t calls = calls_.size();
  for (std::size_t i = 0; i < calls; ++i) {
    Call& c = calls_[i];
    if (c.cancelled || !c.owner || c.owner->Destroying()) {
      c.cancelled = true;
      continue;
    }
    if (now + kTimeEpsilon < c.due) continue;
    std::function<void()> call = c.call;  // the call may add calls and move the vector
    if (c.rate > 0) {
      // Stepping from the due time avoids drift: due 2.0 at rate 0.5, run at 2.1, is next due at
      // 2.5, not 2.6. A late call runs once per pass until it catches up.
      c.due += c.rate;
    } else {
      // Marked before the call runs, since `c` may dangle afterwards.
      c.cancelled = true;
    }
    call();
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });

  const std::size_t routines = routines_.size();
  for (std::size_t i = 0; i < routines; ++i) {
    Entry& e = routines_[i];
    if (e.stopped) continue;
    if (!e.owner || e.owner->Destroying()) {
      Stop(e.id);
      continue;
    }
    const auto& p = e.handle.promise();
    bool due = false;
    switch (p.wait) {
      case Routine::Wait::Seconds:
        due = frame > p.frame && now + kTimeEpsilon >= p.until;
        break;
      case Routine::Wait::NextFrame:
        due = frame > p.frame;
        break;
      case Routine::Wait::None:
      // Left for RunEndOfFrame, which has no frame check, so such a wait can end in the frame it
      // began.
      case Routine::Wait::EndOfFrame:
        break;
    }
    if (due) Resume(i);
  }
  Sweep();
}

void Scheduler::RunEndOfFrame() {
  const std::size_t routines = routines_.size();
  for (std::size_t i = 0; i < routines; ++i) {
    Entry& e = routines_[i];
    if (e.stopped) continue;
    if (!e.owner || e.owner->Destroying()) {
      Stop(e.id);
      continue;
    }
    // Each routine is visited once, so one that waits again here resumes next frame.
    if (e.handle.promise().wait == Routine::Wait::EndOfFrame) Resume(i);
  }
  Sweep();
}

void Scheduler::Sweep() {
  std::erase_if(routines_, [](const Entry& e) { return e.stopped; });
}

std::size_t Scheduler::RoutineCount() const { return routines_.size(); }

}  // namespace lf
