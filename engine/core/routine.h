#pragma once
// Resumable routines: C++20 coroutines run by a component. A routine suspends itself for a
// number of seconds, one frame or until a condition holds, and ends when its component is
// disabled, deactivated or destroyed.
//
//   engine::Routine Release() {
//     co_await engine::WaitSeconds(0.5);
//     ...
//   }
//   StartRoutine(Release());

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;  // for the second kinds: how long, from the moment of suspension
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (affected by the time scale).
inline detail::WaitAwaiter WaitSeconds(double seconds) { return {{WaitKind::Seconds, seconds, {}}}; }
// Waits this many seconds of real time.
inline detail::WaitAwaiter WaitUnscaledSeconds(double seconds) { return {{WaitKind::UnscaledSeconds, seconds, {}}}; }
// Waits until the next frame.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
// Waits until the condition holds; it is checked once a frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{WaitKind::Until, 0.0, std::move(condition)}};
}

}  // namespace engine
