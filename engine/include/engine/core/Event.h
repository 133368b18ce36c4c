#pragma once
// Events with persistent calls set in scene data ({"target": "@door", "call": "Saloon.Door1"})
// and listeners added at run time. Used by buttons and scroll views. A call written without "arg"
// to an operation that takes the event's own argument type receives the event's value
// (a scroll view's position reaches {"target": "@room", "call": "Library.ValueChanged"}).

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Value.h"

namespace engine {

struct PersistentCall {
  Ref<SceneObject> target;
  std::string type_name;  // "Saloon"
  std::string operation;  // "Door1"
  Value arg;
  bool dynamic = false;   // takes the event's value instead of `arg`
};

namespace detail {
// Runs one persistent call inside the engine's catch; logs when its target or operation is gone.
void run_persistent_call(const PersistentCall& call, const Value* event_value = nullptr);

template <class T>
constexpr ValueKind value_kind_for() {
  if constexpr (std::is_same_v<T, int>) return ValueKind::int_;
  else if constexpr (std::is_same_v<T, float>) return ValueKind::float_;
  else if constexpr (std::is_same_v<T, bool>) return ValueKind::bool_;
  else if constexpr (std::is_same_v<T, std::string>) return ValueKind::string;
  else if constexpr (std::is_same_v<T, glm::vec2>) return ValueKind::vec2;
  else return ValueKind::none;
}

// The argument kind an event passes on to dynamic calls: its one argument's, else none.
template <class... A>
constexpr ValueKind event_value_kind() {
  if constexpr (sizeof...(A) == 1) return (value_kind_for<std::decay_t<A>>(), ...);
  else return ValueKind::none;
}
}

template <class... A>
class Event {
 public:
  std::vector<PersistentCall> persistent;

  void add_listener(std::function<void(A...)> f) { listeners_.push_back(std::move(f)); }
  // Removes the run-time listeners; persistent calls from the scene stay.
  void remove_all_listeners() { listeners_.clear(); }
  std::size_t listener_count() const { return listeners_.size(); }

  // Persistent calls first, in scene order, then listeners; a failing call does not stop the rest.
  void invoke(A... args) {
    Value event_value;
    if constexpr (detail::event_value_kind<A...>() != ValueKind::none) event_value = Value(args...);
    for (const auto& call : std::vector<PersistentCall>(persistent))
      detail::run_persistent_call(call, call.dynamic ? &event_value : nullptr);
    auto copy = listeners_;
    for (auto& f : copy) run_listener(f, args...);
  }

 private:
  static void run_listener(std::function<void(A...)>& f, A... args);
  std::vector<std::function<void(A...)>> listeners_;
};

namespace detail {
void report_listener_failure(const char* what);
bool read_persistent_calls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx, std::string& err,
                           ValueKind event_value = ValueKind::none);
void copy_persistent_calls(const std::vector<PersistentCall>& a, std::vector<PersistentCall>& b,
                           const CopyContext& ctx);
}  // namespace detail

template <class... A>
void Event<A...>::run_listener(std::function<void(A...)>& f, A... args) {
  try {
    f(args...);
  } catch (const std::exception& e) {
    detail::report_listener_failure(e.what());
  } catch (...) {
    detail::report_listener_failure("unknown exception");
  }
}

template <class... A>
struct FieldTraits<Event<A...>> {
  static std::string kind() { return "event"; }
  static bool read(const Json& j, Event<A...>& v, LoadContext& ctx, std::string& err) {
    return detail::read_persistent_calls(j, v.persistent, ctx, err, detail::event_value_kind<A...>());
  }
  static void copy(const Event<A...>& a, Event<A...>& b, const CopyContext& ctx) {
    detail::copy_persistent_calls(a.persistent, b.persistent, ctx);
  }
};

}  // namespace engine
