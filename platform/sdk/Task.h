// The result of asynchronous work of a platform service, completed from any thread. A
// continuation runs on the main thread (ContinueWithOnMainThread, through MainThread::Post) or
// on a worker (ContinueWith: on the thread that completes the task, or, when it has already
// completed, as work on the calling thread's executor; at once where there is none), writing to
// the log of the thread that asked.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/task/Executor.h"
#include "platform/task/MainThread.h"

namespace lf {

template <class T>
class Task {
 public:
  Task() : state_(std::make_shared<State>()) {}

  bool IsCompleted() const {
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }
  bool IsFaulted() const {
    std::lock_guard lock(state_->mutex);
    return state_->done && !state_->error.empty();
  }
  // The result; valid once completed without a fault.
  T Result() const {
    std::lock_guard lock(state_->mutex);
    return state_->result.value_or(T{});
  }
  std::string Error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }

  void ContinueWithOnMainThread(std::function<void(const Task&)> call) const {
    // To the engine that asked, whichever thread completes the task.
    Then(
        [call = std::move(call), queue = MainThread::Current()](const Task& t) {
          if (queue) queue->Post([call, t] { call(t); });
        },
        false);
  }
  void ContinueWith(std::function<void(const Task&)> call) const {
    // What it logs goes to the log of the engine that asked, whichever thread runs it.
    Then(
        [call = std::move(call), log = Log::Current()](const Task& t) {
          LogScope scope(log);
          call(t);
        },
        true);
  }

  // The producer's side.
  void Complete(T result) const { Finish(std::move(result), {}); }
  void Fail(const std::string& error) const {
    Finish(std::nullopt, error.empty() ? "failed" : error);
  }

  static Task Completed(T result) {
    Task t;
    t.Complete(std::move(result));
    return t;
  }

 private:
  struct State {
    std::mutex mutex;
    bool done = false;
    std::optional<T> result;
    std::string error;
    std::vector<std::function<void(const Task&)>> continuations;
  };

  void Then(std::function<void(const Task&)> call, bool onWorker) const {
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->done) {
        state_->continuations.push_back(std::move(call));
        return;
      }
    }
    Executor* executor = onWorker ? Executor::Current() : nullptr;
    if (executor) {
      executor->Run([call = std::move(call), t = *this] { call(t); });
    } else {
      call(*this);
    }
  }

  void Finish(std::optional<T> result, const std::string& error) const {
    std::vector<std::function<void(const Task&)>> continuations;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->done) return;
      state_->done = true;
      state_->result = std::move(result);
      state_->error = error;
      continuations.swap(state_->continuations);
    }
    for (auto& c : continuations) c(*this);
  }

  std::shared_ptr<State> state_;
};

}  // namespace lf
