/*
 * Reports exceptions caught around component code: the log gets the line first, then the runtime's
 * report hook, if one is set, gets the message and the place. Failures in a behaviour's hooks are
 * routed by the type's registered guards.
 */
#include "engine/core/Guard.h"

#include <fmt/format.h>

#include "WorldAccess.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constinit PerRuntime<ExceptionReportHook> hook_value;

ExceptionReportHook& hook() {
  return *hook_value;
}

}  // namespace

void set_exception_report_hook(ExceptionReportHook h) { hook() = std::move(h); }
void clear_exception_report_hook() { hook() = nullptr; }

std::string place_of(const Component& self, std::string_view operation) {
  return fmt::format("{} : {}()", self.type_name(), operation);
}

namespace detail {

void report_guarded_failure(const Component& self, std::string_view place, const char* what) {
  log::exception(fmt::format("{} at {}", self.describe(), place), std::string_view(what));
  auto h = hook();  // a copy: the hook may clear itself
  if (!h) return;
  // Whatever the hook throws ends here and is only logged, so reporting one failure does not raise
  // a second one in the caller.
  try {
    h(what, std::string(place));
  } catch (const std::exception& e) {
    log::errorf("The exception report hook failed: {}", e.what());
  } catch (...) {
    log::error("The exception report hook failed");
  }
}

// A hook with a registered guard is reported at the guard's place, or at one built from the type
// and hook names when that is empty; without a guard, or without type information, the failure
// goes to report_unhandled.
void report_hook_failure(Behaviour& b, const char* hook, const char* what) {
  const TypeInfo* type = b.type();
  if (const HookGuard* g = type ? type->hook_guard(hook) : nullptr)
    report_guarded_failure(b, g->guard.place.empty() ? place_of(b, hook_place_name(g->hook)) : g->guard.place, what);
  else
    report_unhandled(b.type_name(), hook, what, &b.object());
}

}  // namespace detail
}  // namespace engine
