// Where work that must not hold up a frame runs: on worker threads where the target has them,
// or at once on the main loop where it has none (a browser build without threads). Code that
// starts work through an executor is the same on both; a long-lived loop asks Threaded() and, on
// a target without threads, is stepped from the main loop instead.
#pragma once

#include <functional>
#include <future>
#include <memory>

namespace lf {

class Executor {
 public:
  virtual ~Executor() = default;

  // Whether Run's work goes on beside the main loop.
  virtual bool Threaded() const = 0;
  // Starts `work`. Calls it posts with MainThread::Post reach the engine of the thread that
  // called Run, its log lines go to that thread's log, and work it starts goes to this executor
  // again.
  virtual void Run(std::function<void()> work) = 0;

  // `work`'s result, once it has run.
  template <class T>
  std::future<T> Async(std::function<T()> work) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::future<T> result = task->get_future();
    Run([task] { (*task)(); });
    return result;
  }

  // The executor of the engine running on the calling thread (or of the engine whose worker
  // this is); none outside an engine.
  static Executor* Current();
  static void SetCurrent(Executor* executor);
  // `chosen`, else the current executor, else a thread executor made into `own` (a part made
  // outside an engine, in a tool or a test).
  static Executor& Choose(Executor* chosen, std::unique_ptr<Executor>& own);
};

// A thread per piece of work; the destructor waits for every one to end.
std::unique_ptr<Executor> MakeThreadExecutor();
// Runs every piece of work at once, on the calling thread.
std::unique_ptr<Executor> MakeInlineExecutor();

}  // namespace lf
