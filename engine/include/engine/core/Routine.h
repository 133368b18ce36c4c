#pragma once
// Timed sequences as C++20 coroutines. A routine belongs to the behaviour that started it and
// ends when that behaviour's object is destroyed or deactivated.
//
//   engine::Routine<> Saloon::fill() { co_await engine::seconds(3); cup->set_active(true); }
//   engine::Routine<int> count() { co_await engine::next_frame(); co_return 4; }
//   int n = co_await count();   // inside another routine
//
// With GCC 12, a lambda written inside a co_await expression is destroyed twice (its captures
// too), so keep the awaiter of until() in a named variable:
//   auto ready = engine::until([req] { return req->done(); });
//   co_await ready;

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for; read by the scheduler.
struct Wait {
  enum class Kind { none, game_time, real_time, next_frame, end_of_frame, predicate };
  Kind kind = Kind::none;
  double until = 0;                // clock value for game_time / real_time
  std::uint64_t frame = 0;         // frame in which the wait began
  int phase = 0;                   // scheduler phase in which the wait began
  std::function<bool()> predicate;
};

namespace detail {
struct Chain;  // one running top-level routine with its current innermost coroutine

struct PromiseBase {
  Chain* chain = nullptr;
  std::coroutine_handle<> continuation;
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      return h.promise().finish();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
  std::coroutine_handle<> finish() noexcept;  // hands control back to the awaiting routine
};

void set_wait(Chain* chain, Wait wait);
void set_leaf(Chain* chain, std::coroutine_handle<> leaf);
}  // namespace detail

template <class T = void>
class [[nodiscard]] Routine;

namespace detail {
template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Routine<T> get_return_object();
  template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};
template <>
struct Promise<void> : PromiseBase {
  Routine<void> get_return_object();
  void return_void() {}
};
}  // namespace detail

// Move-only owner of a coroutine frame. Awaiting it inside another routine runs it as a nested step.
template <class T>
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }

  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().chain = parent.promise().chain;
    h_.promise().continuation = parent;
    detail::set_leaf(parent.promise().chain, h_);
    return h_;
  }
  T await_resume() {
    if (!h_) {
      if constexpr (std::is_void_v<T>) return; else return T{};
    }
    if (h_.promise().error) std::rethrow_exception(h_.promise().error);
    if constexpr (!std::is_void_v<T>) return std::move(*h_.promise().value);
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
template <class T>
Routine<T> Promise<T>::get_return_object() { return Routine<T>(Routine<T>::Handle::from_promise(*this)); }
inline Routine<void> Promise<void>::get_return_object() {
  return Routine<void>(Routine<void>::Handle::from_promise(*this));
}

// Suspends the awaiting routine with a wait condition for the scheduler.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    set_wait(h.promise().chain, std::move(wait));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once `s` seconds of game time (scaled) have passed; never while the time scale is 0.
detail::WaitAwaiter seconds(double s);
// Resumes once `s` seconds of real time (unscaled) have passed.
detail::WaitAwaiter realtime(double s);
// Resumes in the next frame's routine pass.
detail::WaitAwaiter next_frame();
// Resumes after this frame has been rendered.
detail::WaitAwaiter end_of_frame();
// Resumes in the first routine pass in which `predicate` is true (checked once a frame).
detail::WaitAwaiter until(std::function<bool()> predicate);

}  // namespace engine
