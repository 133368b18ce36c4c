#pragma once
// Components attached to scene objects, and Behaviour, the base of every game class.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

class SceneObject;
class Transform;
class TypeInfo;
struct Collision2D;
class Collider2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  // Registered type name ("Image", "Saloon").
  const std::string& type_name() const;
  const TypeInfo* type() const { return type_; }
  // "Object name (TypeName)" for logs.
  std::string describe() const;

  // Called once after the component's fields were set from scene data (validation at the boundary).
  virtual void on_loaded() {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
};

namespace detail {
// Hooks a class may override, one bit each, worked out where its type is registered or created
// (behaviour_hooks<T>() below): the engine leaves a class out of the passes of the hooks it does
// not override, and builds no contact phase that nobody overrides.
enum BehaviourHook : unsigned {
  hook_update = 1u << 0,
  hook_fixed_update = 1u << 1,
  hook_late_update = 1u << 2,
  hook_trigger_enter = 1u << 3,
  hook_trigger_stay = 1u << 4,
  hook_trigger_exit = 1u << 5,
  hook_collision_enter = 1u << 6,
  hook_collision_stay = 1u << 7,
  hook_collision_exit = 1u << 8,
};

}  // namespace detail

// Base of every game class: lifecycle hooks called by the engine, routines, delayed calls.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  // Calls on_enable/on_disable when the object is active.
  void set_enabled(bool on);
  // True between on_enable and on_disable: the behaviour is enabled on an active object.
  bool is_active_and_enabled() const { return enable_called_; }
  // Whether its object is being destroyed (no more per-frame calls reach it).
  bool is_dying() const { return dying_; }

  // Lifecycle, in order: awake, on_enable, start (before the first update), update..., on_disable, on_destroy.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_application_focus(bool /*focused*/) {}
  virtual void on_application_pause(bool /*paused*/) {}

  // Physics contacts (the other collider's object is in the event).
  virtual void on_trigger_enter_2d(Collider2D& /*other*/) {}
  virtual void on_trigger_stay_2d(Collider2D& /*other*/) {}
  virtual void on_trigger_exit_2d(Collider2D& /*other*/) {}
  virtual void on_collision_enter_2d(const Collision2D& /*c*/) {}
  virtual void on_collision_stay_2d(const Collision2D& /*c*/) {}
  virtual void on_collision_exit_2d(const Collision2D& /*c*/) {}

  // Pointer on this object's own collider (world objects) or on this UI element.
  virtual void on_mouse_down() {}
  virtual void on_mouse_drag() {}
  virtual void on_mouse_up() {}
  virtual void on_pointer_down() {}
  virtual void on_pointer_up() {}

  // Starts a routine owned by this behaviour; it runs to its first wait at once.
  // Returns 0 (and logs a warning) when the object is inactive.
  RoutineId start_routine(Routine<> routine, std::string name = {});
  // Starts the registered routine `name` (with an optional argument).
  RoutineId start_routine(std::string_view name, const Value& arg = {});
  void stop_routine(RoutineId id);
  // Stops every routine started by that name.
  void stop_routine(std::string_view name);
  void stop_all_routines();

  // Calls the registered operation `name` after `delay` seconds of game time (repeating every `rate` > 0).
  void invoke(std::string_view name, float delay);
  void invoke_repeating(std::string_view name, float delay, float rate);
  bool is_invoking(std::string_view name) const;
  void cancel_invoke(std::string_view name);
  void cancel_invoke();

 private:
  friend class World;
  friend struct WorldAccess;
  friend struct BehaviourAccess;
  friend class SceneObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // on_enable ran and on_disable has not yet
  bool dying_ = false;          // its object is being destroyed
  std::uint8_t passes_ = 0;     // what the frame's passes ask of it, kept by the engine
  unsigned hooks_ = ~0u;        // detail::BehaviourHook bits of the hooks the class overrides
  int dispatch_index_[4] = {-1, -1, -1, -1};  // slots in the world's dispatch lists
};

namespace detail {

template <class Sig> using BehaviourMember = Sig Behaviour::*;

// `&T::f` names Behaviour's own member unless T or a base between overrides it. A member the
// expression cannot reach (private, overloaded) counts as overridden.
#define PLAYROOMS_OVERRIDES(f, sig)                                                    \
  [] {                                                                                 \
    if constexpr (requires { &T::f; })                                                 \
      return !std::is_same_v<decltype(&T::f), BehaviourMember<sig>>;                   \
    else                                                                               \
      return true;                                                                     \
  }()

template <class T>
constexpr unsigned behaviour_hooks() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    unsigned bits = 0;
    if (PLAYROOMS_OVERRIDES(update, void())) bits |= hook_update;
    if (PLAYROOMS_OVERRIDES(fixed_update, void())) bits |= hook_fixed_update;
    if (PLAYROOMS_OVERRIDES(late_update, void())) bits |= hook_late_update;
    if (PLAYROOMS_OVERRIDES(on_trigger_enter_2d, void(Collider2D&))) bits |= hook_trigger_enter;
    if (PLAYROOMS_OVERRIDES(on_trigger_stay_2d, void(Collider2D&))) bits |= hook_trigger_stay;
    if (PLAYROOMS_OVERRIDES(on_trigger_exit_2d, void(Collider2D&))) bits |= hook_trigger_exit;
    if (PLAYROOMS_OVERRIDES(on_collision_enter_2d, void(const Collision2D&))) bits |= hook_collision_enter;
    if (PLAYROOMS_OVERRIDES(on_collision_stay_2d, void(const Collision2D&))) bits |= hook_collision_stay;
    if (PLAYROOMS_OVERRIDES(on_collision_exit_2d, void(const Collision2D&))) bits |= hook_collision_exit;
    return bits;
  }
}
#undef PLAYROOMS_OVERRIDES

}  // namespace detail

}  // namespace engine
