/*
 * Collects calls from other threads under a lock and runs them where Pump is called; a
 * thread_local handle lets Post find its queue.
 */
#include "platform/task/MainThread.h"

namespace lf {
namespace {
thread_local MainThread::Handle currentQueue;
}  // namespace

void MainThreadQueue::Post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  if (!closed_) calls_.push_back(std::move(call));
}

void MainThreadQueue::Pump() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(mutex_);
    calls.swap(calls_);
  }
  // Runs with the lock released, so a call may itself Post.
  for (auto& call : calls) call();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

void MainThreadQueue::Close() {
  // Declared before the lock so that it is destroyed after it: a capture whose destructor posts
  // would otherwise deadlock.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(calls_);
}

void MainThread::Post(std::function<void()> call) {
  if (currentQueue) currentQueue->Post(std::move(call));
}

MainThread::Handle MainThread::Current() { return currentQueue; }

void MainThread::SetCurrent(Handle queue) { currentQueue = std::move(queue); }

}  // namespace lf
