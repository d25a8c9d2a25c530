#pragma once
// Stepped routines: C++20 coroutines that the host resumes on the game thread.
//
//   host::Routine Patrol() {
//     while (true) {
//       co_await host::waitSeconds(2.0f);   // seconds of game time
//       co_await host::nextFrame();         // the next frame
//     }
//   }
//   ...
//   startRoutine(Patrol());
//
// A routine belongs to the component that started it and ends with it.

#include <coroutine>
#include <exception>
#include <utility>

namespace host {

struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame } kind = Kind::None;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  /// Runs to the next wait (or the end); rethrows what the routine threw.
  void resume() {
    if (done()) return;
    handle_.promise().wait = {};
    handle_.resume();
    if (auto e = handle_.promise().error) {
      handle_.promise().error = nullptr;
      std::rethrow_exception(e);
    }
  }
  RoutineWait wait() const { return handle_ ? handle_.promise().wait : RoutineWait{}; }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

/// Waits for seconds of game time (scaled by the time scale).
inline WaitAwaiter waitSeconds(double seconds) { return {{RoutineWait::Kind::Seconds, seconds}}; }
/// Waits for the next frame.
inline WaitAwaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0}}; }

}  // namespace host
