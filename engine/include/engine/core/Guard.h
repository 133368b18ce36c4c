#pragma once
// The one helper for guarded handlers: catch every failure inside, log it as an exception with the
// behaviour as context, hand message and place to the exception-report hook, and skip the rest.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;

// Receives (message, place) for every failure caught by guarded(). The game sets it while its
// reporting behaviour lives; empty by default.
using ExceptionReportHook = std::function<void(const std::string& message, const std::string& place)>;
void set_exception_report_hook(ExceptionReportHook hook);
void clear_exception_report_hook();

// "Class : Operation()", the usual place text of a guarded handler.
std::string place_of(const Component& self, std::string_view operation);

namespace detail {
void report_guarded_failure(const Component& self, std::string_view place, const char* what);
}

// A guard declared where a type registers an operation or a hook (TypeBuilder::op, ::hook): every
// call through the registry, or of the hook by the engine, is run as guarded() runs its body.
// An empty place stands for "Class : Operation()" of the component called.
struct Guard {
  std::string place;
};
// The usual guard: "Class : Operation()" as the place text.
inline const Guard guard{};
// A guard with its own place text ("UnlockThisRoom", "function not set").
inline Guard guard_at(std::string place) { return Guard{std::move(place)}; }

// Runs `body`; returns false when it failed (the failure has been logged and reported).
// For a whole operation or hook body, declare a Guard at registration instead.
template <class F>
bool guarded(const Component& self, std::string_view place, F&& body) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    detail::report_guarded_failure(self, place, e.what());
  } catch (...) {
    detail::report_guarded_failure(self, place, "unknown exception");
  }
  return false;
}

}  // namespace engine
