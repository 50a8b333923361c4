/*
 * Runs work either on a new thread per call or inline on the caller's. Each thread has its own
 * current executor, and a worker thread inherits the one that started it, so nested work lands on
 * the same executor. Choose settles which executor a caller gets.
 */
#include "platform/task/Executor.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <thread>

#include "platform/log/Log.h"
#include "platform/task/MainThread.h"

namespace lf {
namespace {

thread_local Executor* currentExecutor = nullptr;

class ThreadExecutor final : public Executor {
 public:
  // Work may start more work while it ends: waits until none is left.
  ~ThreadExecutor() override {
    for (;;) {
      std::list<Worker> workers;
      {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
      }
      if (workers.empty()) return;
      // Joined outside the lock, because work still running may call Run, which takes the mutex.
      // What it adds is picked up by the next round.
      for (Worker& w : workers) w.thread.join();
    }
  }

  bool Threaded() const override { return true; }

  void Run(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    std::erase_if(workers_, [](Worker& w) {
      // The flag is set after the work returns, so this join waits only for the thread to wind
      // down.
      if (!*w.done) return false;
      w.thread.join();
      return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Read here on the calling thread, like the log in the capture, then installed on the worker
    // before the work starts.
    MainThread::Handle queue = MainThread::Current();
    std::thread thread([this, queue, log = Log::Current(), done, work = std::move(work)] {
      Executor::SetCurrent(this);
      MainThread::SetCurrent(queue);
      Log::Use(log);
      work();
      *done = true;
    });
    workers_.push_back({std::move(thread), std::move(done)});
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex_;
  std::list<Worker> workers_;  // guarded by mutex_
};

class InlineExecutor final : public Executor {
 public:
  bool Threaded() const override { return false; }
  void Run(std::function<void()> work) override { work(); }
};

}  // namespace

Executor* Executor::Current() { return currentExecutor; }
void Executor::SetCurrent(Executor* executor) { currentExecutor = executor; }

// Prefers the explicit choice, then the thread's current executor, then `own`, which is made on
// first need and reused while the caller keeps it.
Executor& Executor::Choose(Executor* chosen, std::unique_ptr<Executor>& own) {
  if (chosen) return *chosen;
  if (currentExecutor) return *currentExecutor;
  if (!own) own = MakeThreadExecutor();
  return *own;
}

std::unique_ptr<Executor> MakeThreadExecutor() { return std::make_unique<ThreadExecutor>(); }
std::unique_ptr<Executor> MakeInlineExecutor() { return std::make_unique<InlineExecutor>(); }

}  // namespace lf
