// The most recent entries of a record that would otherwise grow for the whole run (log lines,
// analytics events, requested sounds): at most a fixed number are kept, oldest first, and the
// count of older entries let go is kept too, so that a reader knows the record was trimmed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace lf {

template <class T>
class Recent {
 public:
  using value_type = T;
  using const_iterator = typename std::deque<T>::const_iterator;
  using iterator = const_iterator;

  explicit Recent(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  void Push(T value) {
    if (items_.size() == capacity_) {
      items_.pop_front();
      ++dropped_;
    }
    items_.push_back(std::move(value));
  }
  void Clear() {
    items_.clear();
    dropped_ = 0;
  }

  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  std::size_t Capacity() const { return capacity_; }
  // Entries let go since launch (or the last Clear) to stay within the capacity.
  std::size_t Dropped() const { return dropped_; }

  const T& operator[](std::size_t i) const { return items_[i]; }
  const T& Back() const { return items_.back(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  std::vector<T> Items() const { return std::vector<T>(items_.begin(), items_.end()); }
  friend bool operator==(const Recent& a, const std::vector<T>& b) {
    return a.items_.size() == b.size() && std::equal(b.begin(), b.end(), a.items_.begin());
  }

 private:
  std::size_t capacity_;
  std::deque<T> items_;
  std::size_t dropped_ = 0;
};

}  // namespace lf
