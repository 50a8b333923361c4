// Work handed to the main thread from any thread: posted calls run in order during the frame's
// step for delayed calls (step 5), before the due calls. Platform services deliver their events
// and continuations this way, so game code only ever runs on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace lf {

class MainThreadQueue {
 public:
  void Post(std::function<void()> call);
  // Runs what was posted before this call began; calls posted meanwhile wait for the next one.
  void Pump();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
};

struct MainThread {
  // Safe from any thread; dropped when no engine runs.
  static void Post(std::function<void()> call);
  static void SetQueue(MainThreadQueue* queue);
};

}  // namespace lf
