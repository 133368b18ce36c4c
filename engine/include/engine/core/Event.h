#pragma once
// Events with persistent calls set in scene data ({"target": "@door", "call": "Saloon.Door1"})
// and listeners added at run time. Used by buttons and scroll views.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Value.h"

namespace engine {

struct PersistentCall {
  Ref<SceneObject> target;
  std::string type_name;  // "Saloon"
  std::string operation;  // "Door1"
  Value arg;
};

namespace detail {
// Runs one persistent call inside the engine's catch; logs when its target or operation is gone.
void run_persistent_call(const PersistentCall& call);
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
    for (const auto& call : std::vector<PersistentCall>(persistent)) detail::run_persistent_call(call);
    auto copy = listeners_;
    for (auto& f : copy) run_listener(f, args...);
  }

 private:
  static void run_listener(std::function<void(A...)>& f, A... args);
  std::vector<std::function<void(A...)>> listeners_;
};

namespace detail {
void report_listener_failure(const char* what);
bool read_persistent_calls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx, std::string& err);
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
    return detail::read_persistent_calls(j, v.persistent, ctx, err);
  }
  static void copy(const Event<A...>& a, Event<A...>& b, const CopyContext& ctx) {
    detail::copy_persistent_calls(a.persistent, b.persistent, ctx);
  }
};

}  // namespace engine
