// Work handed to the main thread from any thread: posted calls run in order during the frame's
// step for delayed calls (step 5), before the due calls. Platform services deliver their events
// and continuations this way, so game code only ever runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lf {

class MainThreadQueue {
 public:
  void Post(std::function<void()> call);
  // Runs what was posted before this call began; calls posted meanwhile wait for the next one.
  void Pump();
  std::size_t Pending() const;
  // Drops what is waiting and every call posted from now on (the engine has gone).
  void Close();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
  bool closed_ = false;
};

struct MainThread {
  using Handle = std::shared_ptr<MainThreadQueue>;

  // Safe from any thread: to the queue of the engine running on this thread, or of the engine
  // whose worker this is; dropped when there is none.
  static void Post(std::function<void()> call);
  // This thread's queue (none outside an engine and its workers).
  static Handle Current();
  static void SetCurrent(Handle queue);
};

}  // namespace lf
