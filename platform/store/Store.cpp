/*
 * Keeps every value in memory and tracks what the medium still lacks. Setters and deletes update
 * values_ and mark the key in dirty_, while DeleteAll raises clearAll_; Write hands all three to
 * the medium in one call. Save, Retry and Flush are the ways into Write, and differ in when they
 * go ahead and how long they wait. The marks are dropped only once the medium accepts them, so a
 * refused write can be repeated.
 */
#include "platform/store/Store.h"

#include <cassert>

#include "platform/log/Log.h"

namespace lf {
namespace {

// One pointer per thread: a store set on one thread is not seen by Main() on another.
thread_local Store* g_main = nullptr;

}  // namespace

Store::Store(std::unique_ptr<StoreMedium> medium) : medium_(std::move(medium)) {
  // dirty_ may start non-empty, with rows the medium fixed or dropped, so Pending() can be true
  // before any setter runs.
  medium_->Load(values_, dirty_);
}

Store::~Store() {
  if (g_main == this) g_main = nullptr;
}

std::int32_t Store::GetInt(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A value of the other type also gives the fallback, though HasKey is true for it.
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : fallback;
}

std::string Store::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : fallback;
}

bool Store::HasKey(const std::string& key) const { return values_.count(key) != 0; }

bool Store::Holds(const std::string& key, const Value& value) const {
  auto it = values_.find(key);
  // Variants compare type first: replacing the integer 5 with the string "5" counts as a change.
  return it != values_.end() && it->second == value;
}

void Store::SetInt(const std::string& key, std::int32_t value) {
  if (Holds(key, value)) return;
  values_[key] = value;
  dirty_[key] = true;
}

void Store::SetString(const std::string& key, std::string value) {
  if (Holds(key, value)) return;
  values_[key] = std::move(value);
  dirty_[key] = true;
}

void Store::DeleteKey(const std::string& key) {
  values_.erase(key);
  dirty_[key] = false;
}

void Store::DeleteAll() {
  values_.clear();
  // Marks on single keys are moot once the table is emptied. Keys set afterwards are marked again
  // and written after the clear, in the same transaction.
  dirty_.clear();
  clearAll_ = true;
}

Store::Batch::Batch(Store& store) : store_(store) { ++store_.batches_; }

Store::Batch::~Batch() {
  // With two nested batches the inner end takes the count from 2 to 1 and returns; only the outer
  // end reaches 0 and saves.
  if (--store_.batches_ > 0 || !store_.saveDeferred_) return;
  store_.saveDeferred_ = false;
  store_.Save();
}

bool Store::Save() {
  if (batches_ > 0) {
    saveDeferred_ = true;
    return true;
  }
  // One try a frame while the file is busy: the frame's Retry makes it.
  if (waiting_) return false;
  return Write(kFrameWait);
}

void Store::Retry() {
  // Held back during a batch, so that half an event does not reach the file.
  if (waiting_ && batches_ == 0) Write(kFrameWait);
}

bool Store::Flush(std::chrono::milliseconds wait) {
  if (!Pending()) return true;
  if (medium_->HeldElsewhere()) {
    Log::Error("store: " + std::to_string(dirty_.size() + (clearAll_ ? 1 : 0)) +
               " change(s) were not saved: another copy of the game holds " + File().string());
    return false;
  }
  if (Write(wait)) return true;
  Log::Error("store: " + std::to_string(dirty_.size() + (clearAll_ ? 1 : 0)) +
             " change(s) could not be saved to " + File().string() + " and are lost");
  return false;
}

bool Store::Write(std::chrono::milliseconds wait) {
  if (medium_->HeldElsewhere()) return false;  // said once, when the store was opened
  if (!medium_->Writable()) {
    Log::Error("store: not saved, " + File().string() + " cannot be written");
    return false;
  }
  if (!clearAll_ && dirty_.empty()) return true;
  std::string error;
  medium_->WaitWhenBusy(wait);
  if (!medium_->Write(values_, dirty_, clearAll_, error)) {
    if (!medium_->Busy()) {
      Log::Error("store: saving " + File().string() + " failed: " + error);
    } else if (!waiting_) {
      Log::Error("store: " + File().string() +
                 " is held by another program; the save waits and is tried again every frame");
    }
    // A failure other than busy ends the waiting, so Retry stops and the next Save() tries afresh.
    waiting_ = medium_->Busy();
    return false;
  }
  if (waiting_) Log::Info("store: the save that waited reached " + File().string());
  waiting_ = false;
  dirty_.clear();
  clearAll_ = false;
  // Runs last, so changes the handler makes stay pending for the next save.
  if (onSaved_) onSaved_();
  return true;
}

Store& Store::Main() {
  assert(g_main && "Store::SetMain has not been called");
  return *g_main;
}

void Store::SetMain(Store* store) { g_main = store; }

}  // namespace lf
