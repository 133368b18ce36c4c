/*
 * Gives components their names for messages and lets behaviours switch on and off, run routines
 * and schedule calls by name. State changes are passed to the world through WorldAccess, while
 * routines and invokes go to the one scheduler with the behaviour as their owner.
 */
#include "engine/core/Component.h"

#include <fmt/format.h>

#include "Scheduler.h"
#include "WorldAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::type_name() const {
  // Static because a reference is returned; it serves components whose type_ is null.
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

// Works without an object or a type, giving "'?' (Component)", so error paths can call it.
std::string Component::describe() const {
  return fmt::format("'{}' ({})", object_ ? object_->name() : std::string("?"), type_name());
}

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored even under an inactive object, but the world is told only when the object
  // is active in the hierarchy.
  if (!object().active_in_hierarchy()) return;
  if (on) WorldAccess::enable_behaviour(World::get(), *this);
  else WorldAccess::disable_behaviour(World::get(), *this);
}

// Returns 0 when nothing was started, which is the case for an inactive object or one being
// destroyed.
RoutineId Behaviour::start_routine(Routine<> routine, std::string name) {
  if (!object().active_in_hierarchy() || object().is_destroying()) {
    log::warningf("Routine {} of {} not started: the object is inactive", name.empty() ? "(unnamed)" : name, describe());
    return 0;
  }
  return detail::scheduler().start(*this, std::move(routine), std::move(name));
}

// Builds the routine from the type's registered entry and passes it to the overload above, which
// applies the activity check. An unknown name or an exception while building it is reported and
// gives 0.
RoutineId Behaviour::start_routine(std::string_view name, const Value& arg) {
  const RoutineInfo* info = type() ? type()->routine(name) : nullptr;
  if (!info) {
    log::errorf("{} has no routine named {}", describe(), name);
    return 0;
  }
  Routine<> r;
  try {
    r = info->make(*this, arg);
  } catch (const std::exception& e) {
    report_unhandled(type_name(), name, e.what(), &object());
    return 0;
  }
  return start_routine(std::move(r), std::string(name));
}

void Behaviour::stop_routine(RoutineId id) { detail::scheduler().stop(id); }
void Behaviour::stop_routine(std::string_view name) { detail::scheduler().stop_named(this, name); }
void Behaviour::stop_all_routines() { detail::scheduler().stop_owner(this); }

// Shares the scheduler call with invoke_repeating, with a rate of 0 in place of a repeat interval.
void Behaviour::invoke(std::string_view name, float delay) { detail::scheduler().invoke(*this, name, delay, 0); }
void Behaviour::invoke_repeating(std::string_view name, float delay, float rate) {
  detail::scheduler().invoke(*this, name, delay, rate);
}
bool Behaviour::is_invoking(std::string_view name) const { return detail::scheduler().is_invoking(this, name); }
void Behaviour::cancel_invoke(std::string_view name) { detail::scheduler().cancel_invoke(this, name); }
void Behaviour::cancel_invoke() { detail::scheduler().cancel_invoke(this, {}); }

}  // namespace engine
