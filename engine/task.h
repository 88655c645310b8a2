// Sequences: C++20 coroutines that the frame loop resumes once per frame.
//
//   engine::Task Fade(...) {
//     while (t <= interval) { ...; co_await engine::next_frame(); }
//     co_await engine::wait_seconds(1.0f);
//     co_await engine::end_of_frame();
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame };

class Task {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // The body runs at once, up to its first wait, inside the call that starts it.
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  promise_type& promise() const { return handle_.promise(); }
  void resume() {
    handle_.promise().wait = WaitKind::None;
    handle_.resume();
  }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Resume in the next frame, after that frame's updates.
inline WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0}; }
// Resume in the first later frame at which this many seconds of game time have passed.
inline WaitAwaiter wait_seconds(float s) { return {WaitKind::Seconds, s}; }
// Resume at the end of the current frame, after it has been drawn.
inline WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace engine
