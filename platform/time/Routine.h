// Timed sequences: C++20 coroutines owned by a component.
//
//   Routine Star::Blink() { for (;;) { ...; co_await Seconds(0.3f); } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. It ends with its owner: when the owner's object
// is destroyed or deactivated the routine is dropped at that moment, so nothing runs on a dead
// object. Waits: Seconds(s) (at least one frame), NextFrame(), EndOfFrame().
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library still keeps coroutines under their older, experimental name.
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::suspend_always;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace lf {

class Routine {
 public:
  enum class Wait { None, Seconds, NextFrame, EndOfFrame };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;         // Seconds: game time to resume at
    std::uint64_t frame = 0;  // the frame in which the wait began

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
void BeginWait(Routine::promise_type& p, Routine::Wait wait, double seconds);
}

struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::Wait::Seconds, seconds);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::Wait::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::Wait::EndOfFrame, 0);
  }
  void await_resume() const noexcept {}
};

}  // namespace lf
