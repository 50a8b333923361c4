// Delayed and repeating calls, and timed sequences, each owned by a component. Due calls run in
// the order they were made, then due sequences in the order they were started (step 5 of the
// frame); sequences waiting for the end of the frame resume in step 8.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace lf {

class Scheduler;

// Names a running timed sequence; reads as not running once it has ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool Running() const;
  void Stop() const;
  explicit operator bool() const { return Running(); }

 private:
  friend class Scheduler;
  RoutineHandle(Scheduler* s, std::uint64_t id) : scheduler_(s), id_(id) {}
  Scheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // `call` runs `delay` seconds from now; repeating, every `rate` seconds after that. Calls end
  // when their owner is destroyed (not when it is deactivated).
  void Invoke(Component& owner, std::function<void()> call, double delay);
  void InvokeRepeating(Component& owner, std::function<void()> call, double delay, double rate);
  void CancelInvokes(Component& owner);

  RoutineHandle Start(Component& owner, Routine routine);
  void StopRoutines(Component& owner);
  bool Running(std::uint64_t id) const;
  void Stop(std::uint64_t id);

  void RunDue();
  void RunEndOfFrame();
  std::size_t RoutineCount() const;
  std::size_t CallCount() const { return calls_.size(); }

  static Scheduler& Current();
  static void SetCurrent(Scheduler* scheduler);

 private:
  struct Call {
    Ref<Component> owner;
    std::function<void()> call;
    double due;
    double rate;  // 0: once
    bool cancelled = false;
  };
  struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    bool stopped = false;
  };

  void Resume(std::size_t index);
  void Sweep();

  std::vector<Call> calls_;
  std::vector<Entry> routines_;
  std::uint64_t nextId_ = 1;
  std::uint64_t running_ = 0;  // the routine being resumed, if any
};

}  // namespace lf
