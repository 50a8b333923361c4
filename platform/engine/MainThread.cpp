/*
 * Keeps two locks apart: queueMutex guards which queue is installed, mutex_ guards what that queue
 * holds.
 */
#include "platform/engine/MainThread.h"

#include <atomic>

namespace lf {
namespace {
std::mutex queueMutex;
MainThreadQueue* current = nullptr;
}  // namespace

void MainThreadQueue::Post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void MainThreadQueue::Pump() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(mutex_);
    calls.swap(calls_);
  }
  // Run with mutex_ released, so a call may itself post without deadlocking.
  for (auto& call : calls) call();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

void MainThread::Post(std::function<void()> call) {
  std::lock_guard lock(queueMutex);
  // Posted under queueMutex, so SetQueue cannot replace the queue midway.
  if (current) current->Post(std::move(call));
}

void MainThread::SetQueue(MainThreadQueue* queue) {
  std::lock_guard lock(queueMutex);
  current = queue;
}

}  // namespace lf
