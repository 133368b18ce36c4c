#pragma once
// The runtime: one place for every piece of mutable state of the engine, the services and the game
// (the world, physics, input, settings, the single instances classes reach by name, ...). `main`
// makes one and each test makes its own; dropping it resets everything, so nothing has to be reset
// by hand. Two runtimes may live side by side: `Runtime::Use` switches which one code works in.
//
// State joins a runtime through `PerRuntime<T>`: a static `PerRuntime<T>` is a class-wide variable
// whose value belongs to the current runtime, made on first use and dropped with the runtime.

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// One id per PerRuntime variable, handed out on its first use (from 1: slot 0 is never made).
std::size_t next_runtime_slot();
// Capacity of a runtime's slot table.
inline constexpr std::size_t max_runtime_slots = 1024;
}  // namespace detail

class Runtime {
 public:
  // Becomes the current runtime when there is none.
  Runtime();
  // Destroys every object of its world first (their on_destroy still sees all state), then its
  // state, newest first. If it is current, no runtime is current afterwards.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime code works in now. Aborts with one line on stderr when there is none: state used
  // outside any runtime is a programming error, not something to paper over.
  static Runtime& current() {
    Runtime* r = current_.load(std::memory_order_acquire);
    if (!r) [[unlikely]] no_runtime();
    return *r;
  }
  static Runtime* current_or_null() { return current_.load(std::memory_order_acquire); }

  // Makes `r` current for its scope, then restores the runtime that was current before.
  class Use {
   public:
    explicit Use(Runtime& r) : previous_(current_.exchange(&r, std::memory_order_acq_rel)) {}
    ~Use() { current_.store(previous_, std::memory_order_release); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Runtime* previous_;
  };

  // The value of slot `id`, made by `make` on first use. Safe from any thread.
  template <class T, class Make>
  T& value(std::size_t id, Make&& make) {
    if (void* p = slots_[id].load(std::memory_order_acquire)) [[likely]]
      return *static_cast<T*>(p);
    return *static_cast<T*>(make_slot(id, [&]() -> void* { return make(); }, [](void* p) { delete static_cast<T*>(p); }));
  }

  // The value of slot `id` when it was made, else null; never makes it.
  void* find(std::size_t id) const { return slots_[id].load(std::memory_order_acquire); }

 private:
  template <class F> void* make_slot(std::size_t id, F&& make, void (*drop)(void*)) {
    return make_slot_impl(id, FunctionRef(make), drop);
  }
  struct FunctionRef {
    template <class F> explicit FunctionRef(F& f) : obj(&f), call([](void* o) { return (*static_cast<F*>(o))(); }) {}
    void* obj;
    void* (*call)(void*);
    void* operator()() const { return call(obj); }
  };
  void* make_slot_impl(std::size_t id, FunctionRef make, void (*drop)(void*));
  [[noreturn]] static void no_runtime();

  static inline std::atomic<Runtime*> current_{nullptr};
  std::array<std::atomic<void*>, detail::max_runtime_slots> slots_{};
  struct Made {
    std::size_t id;
    void (*drop)(void*);
  };
  std::mutex made_mutex_;
  std::vector<Made> made_;  // in the order the slots were made
};

// A variable with one value per runtime. Declare it static (at namespace scope or as a class
// member); each runtime gets its own value, a copy of `initial` (or a default-made T), on first use.
template <class T>
class PerRuntime {
 public:
  // Constant-initialised (it may be declared constinit): its slot is taken on first use.
  constexpr PerRuntime() : make_([](const PerRuntime&) { return new T(); }) {}
  template <class U>
    requires std::is_constructible_v<T, U&&>
  constexpr explicit PerRuntime(U&& initial)
      : initial_(std::in_place, std::forward<U>(initial)),
        make_([](const PerRuntime& self) { return new T(*self.initial_); }) {}
  PerRuntime(const PerRuntime&) = delete;
  PerRuntime& operator=(const PerRuntime&) = delete;

  // This runtime's value.
  T& get() const {
    // Slot 0 is never made, so a variable not yet given its slot takes the slow path too.
    if (void* p = Runtime::current().find(id_.load(std::memory_order_relaxed))) [[likely]]
      return *static_cast<T*>(p);
    return make_in_current();
  }
  T& operator*() const { return get(); }
  T* operator->() const { return &get(); }
  // This runtime's value if it was made, else null.
  T* find() const { return static_cast<T*>(Runtime::current().find(id_.load(std::memory_order_relaxed))); }
  operator T&() const { return get(); }  // NOLINT(google-explicit-constructor): reads like the variable it replaces
  template <class U>
    requires std::is_assignable_v<T&, U&&>
  PerRuntime& operator=(U&& v) {
    get() = std::forward<U>(v);
    return *this;
  }

 private:
  // Out of line, so that the common read stays a few instructions.
  [[gnu::cold, gnu::noinline]] T& make_in_current() const {
    std::size_t id = id_.load(std::memory_order_acquire);
    if (id == 0) {
      const std::size_t fresh = detail::next_runtime_slot();
      id = id_.compare_exchange_strong(id, fresh, std::memory_order_acq_rel) ? fresh : id;
    }
    return Runtime::current().value<T>(id, [this] { return make_(*this); });
  }

  mutable std::atomic<std::size_t> id_{0};  // its slot in every runtime; 0 until first use
  std::optional<T> initial_;
  T* (*make_)(const PerRuntime&);
};

}  // namespace engine
