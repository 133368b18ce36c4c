#pragma once
// The type registry: every component type registers its scene fields, public operations and
// routines by name, once. Scene loading, template copies, buttons, messages and delayed calls use it.
//
//   void Saloon::reflect(engine::TypeBuilder<Saloon>& t) {
//     t.field("door1", &Saloon::door1);      // a scene field (set from scene data, copied with templates)
//     t.field("scroll", &Saloon::scroll, engine::required);  // a reference every scene must set
//     t.op("Door1", &Saloon::Door1);         // an operation with no argument or one
//     t.routine("sink2", &Saloon::sink2);    // a routine startable by name
//     t.op("Plant", &Saloon::Plant, engine::guard_at("UnlockThisRoom"));  // a guarded operation
//     t.hook<engine::Hook::start>(engine::guard);                         // a guarded hook
//   }
//   engine::register_type<Saloon>("Saloon");

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Guard.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::string kind;  // for reports: "int", "float", "SceneObject", "list of Sprite"...
  std::function<bool(Component&, const Json&, LoadContext&, std::string& error)> read;
  std::function<void(const Component& from, Component& to, const CopyContext&)> copy;
  // A required reference must be set by the file that builds the component: a file that leaves it
  // empty (or, for a list, empty or holding an empty entry) fails to load, naming the field.
  bool required = false;
  std::function<bool(const Component&)> is_set;  // only for required fields
  // The field's value as scene data, for reference fields and lists of them nothing (no default to
  // compare with); used to list defaults for the content formatter.
  std::function<Json(const Component&)> write;
};

// Marks a field as required: `t.field("CurrentScroll", &T::CurrentScroll, engine::required)`.
struct Required {};
inline constexpr Required required{};

namespace detail {
template <class F> struct IsReference : std::false_type {};
template <class U> struct IsReference<Ref<U>> : std::true_type {};
template <class U> struct IsReference<std::vector<Ref<U>>> : std::true_type {};
template <class U> bool reference_set(const Ref<U>& r) { return r.get() != nullptr; }
template <class U> bool reference_set(const std::vector<Ref<U>>& list) {
  if (list.empty()) return false;
  for (const auto& r : list)
    if (!r.get()) return false;
  return true;
}
}  // namespace detail

struct OperationInfo {
  std::string name;
  ValueKind arg = ValueKind::none;
  std::function<void(Component&, const Value&)> call;
  // Set when the operation was registered with a guard: `call` then catches every failure inside.
  std::optional<Guard> guard;
};

// The behaviour hooks a guard can be declared for, named as the Behaviour members the engine calls.
enum class Hook {
  awake, on_enable, start, update, fixed_update, late_update, on_disable, on_destroy,
  on_application_focus, on_application_pause,
  on_trigger_enter_2d, on_trigger_stay_2d, on_trigger_exit_2d,
  on_collision_enter_2d, on_collision_stay_2d, on_collision_exit_2d,
  on_mouse_down, on_mouse_drag, on_mouse_up, on_pointer_down, on_pointer_up,
};
// "on_trigger_enter_2d": the hook's name in the engine's own reports.
const char* hook_name(Hook h);
// "OnTriggerEnter2D": the operation text of the hook's default place ("Dust : OnTriggerEnter2D()").
const char* hook_place_name(Hook h);

struct HookGuard {
  Hook hook;
  Guard guard;
};

struct RoutineInfo {
  std::string name;
  ValueKind arg = ValueKind::none;
  std::function<Routine<>(Component&, const Value&)> make;
};

class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  bool is_behaviour = false;
  unsigned behaviour_hooks = 0;  // detail::BehaviourHook bits the class overrides
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<RoutineInfo> routines;
  std::vector<HookGuard> hook_guards;

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
  const RoutineInfo* routine(std::string_view n) const;
  // The guard declared for the hook the engine reports as `hook_name` ("start"); nullptr if none.
  const HookGuard* hook_guard(std::string_view hook_name) const;
};

namespace detail {
template <class A> struct ArgKind;
template <> struct ArgKind<int> { static constexpr ValueKind kind = ValueKind::int_; };
template <> struct ArgKind<float> { static constexpr ValueKind kind = ValueKind::float_; };
template <> struct ArgKind<bool> { static constexpr ValueKind kind = ValueKind::bool_; };
template <> struct ArgKind<std::string> { static constexpr ValueKind kind = ValueKind::string; };
template <> struct ArgKind<glm::vec2> { static constexpr ValueKind kind = ValueKind::vec2; };
template <> struct ArgKind<Ref<SceneObject>> { static constexpr ValueKind kind = ValueKind::object; };
template <> struct ArgKind<SceneObject*> { static constexpr ValueKind kind = ValueKind::object; };

// Converts a Value to an operation's argument type (numbers convert between int and float).
template <class A> A arg_as(const Value& v);
template <> int arg_as<int>(const Value& v);
template <> float arg_as<float>(const Value& v);
template <> bool arg_as<bool>(const Value& v);
template <> std::string arg_as<std::string>(const Value& v);
template <> glm::vec2 arg_as<glm::vec2>(const Value& v);
template <> Ref<SceneObject> arg_as<Ref<SceneObject>>(const Value& v);
template <> SceneObject* arg_as<SceneObject*>(const Value& v);

template <class A> using Plain = std::remove_cvref_t<A>;

// Wraps an operation's call so that every failure inside is caught and reported as guarded() does.
std::function<void(Component&, const Value&)> guard_call(std::function<void(Component&, const Value&)> call,
                                                          std::string operation, Guard guard);
// Adds a hook guard to `info`; a second guard for the same hook is refused with one error line
// and counted among the registration problems.
void add_hook_guard(TypeInfo& info, Hook hook, Guard guard);

template <class Sig> using BehaviourHookMember = Sig Behaviour::*;

// Whether T (or a base between it and Behaviour) overrides hook H, as detail::behaviour_hooks()
// decides it: a member the expression cannot reach (private, overloaded) counts as overridden.
template <class T, Hook H>
constexpr bool overrides_hook() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return false;
  } else {
#define PLAYROOMS_HOOK(h, sig)                                                   \
  if constexpr (H == Hook::h) {                                                  \
    if constexpr (requires { &T::h; })                                           \
      return !std::is_same_v<decltype(&T::h), BehaviourHookMember<sig>>;         \
    else                                                                         \
      return true;                                                               \
  }
    PLAYROOMS_HOOK(awake, void())
    PLAYROOMS_HOOK(on_enable, void())
    PLAYROOMS_HOOK(start, void())
    PLAYROOMS_HOOK(update, void())
    PLAYROOMS_HOOK(fixed_update, void())
    PLAYROOMS_HOOK(late_update, void())
    PLAYROOMS_HOOK(on_disable, void())
    PLAYROOMS_HOOK(on_destroy, void())
    PLAYROOMS_HOOK(on_application_focus, void(bool))
    PLAYROOMS_HOOK(on_application_pause, void(bool))
    PLAYROOMS_HOOK(on_trigger_enter_2d, void(Collider2D&))
    PLAYROOMS_HOOK(on_trigger_stay_2d, void(Collider2D&))
    PLAYROOMS_HOOK(on_trigger_exit_2d, void(Collider2D&))
    PLAYROOMS_HOOK(on_collision_enter_2d, void(const Collision2D&))
    PLAYROOMS_HOOK(on_collision_stay_2d, void(const Collision2D&))
    PLAYROOMS_HOOK(on_collision_exit_2d, void(const Collision2D&))
    PLAYROOMS_HOOK(on_mouse_down, void())
    PLAYROOMS_HOOK(on_mouse_drag, void())
    PLAYROOMS_HOOK(on_mouse_up, void())
    PLAYROOMS_HOOK(on_pointer_down, void())
    PLAYROOMS_HOOK(on_pointer_up, void())
#undef PLAYROOMS_HOOK
    return false;
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<F>::kind();
    f.read = [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
      return FieldTraits<F>::read(j, static_cast<T&>(c).*member, ctx, err);
    };
    f.copy = [member](const Component& from, Component& to, const CopyContext& ctx) {
      FieldTraits<F>::copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, ctx);
    };
    if constexpr (detail::HasWrite<F>::value)
      f.write = [member](const Component& c) { return FieldTraits<F>::write(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class F>
  TypeBuilder& field(std::string name, F T::*member, Required) {
    static_assert(detail::IsReference<F>::value, "only references (Ref or a list of Ref) can be required");
    field(std::move(name), member);
    FieldInfo& f = info_.fields.back();
    f.required = true;
    f.is_set = [member](const Component& c) { return detail::reference_set(static_cast<const T&>(c).*member); };
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    info_.operations.push_back({std::move(name), ValueKind::none,
                                [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, {}});
    return *this;
  }
  template <class A>
  TypeBuilder& op(std::string name, void (T::*fn)(A)) {
    using P = detail::Plain<A>;
    info_.operations.push_back({std::move(name), detail::ArgKind<P>::kind, [fn](Component& c, const Value& v) {
                                  (static_cast<T&>(c).*fn)(detail::arg_as<P>(v));
                                }, {}});
    return *this;
  }

  // An operation served by a callable given the component (and the argument), for operations
  // that several types register from one shared list instead of one member function each.
  TypeBuilder& op(std::string name, std::function<void(T&)> fn) {
    info_.operations.push_back({std::move(name), ValueKind::none,
                                [fn = std::move(fn)](Component& c, const Value&) { fn(static_cast<T&>(c)); }, {}});
    return *this;
  }
  template <class A>
  TypeBuilder& op(std::string name, std::function<void(T&, A)> fn) {
    using P = detail::Plain<A>;
    info_.operations.push_back({std::move(name), detail::ArgKind<P>::kind,
                                [fn = std::move(fn)](Component& c, const Value& v) {
                                  fn(static_cast<T&>(c), detail::arg_as<P>(v));
                                }, {}});
    return *this;
  }

  // An operation of any form above, guarded: a failure inside is logged and reported as guarded()
  // does, with the guard's place ("T : name()" when it has none), and the rest of that call is skipped.
  template <class F>
  TypeBuilder& op(std::string name, F&& fn, Guard g) {
    op(std::move(name), std::forward<F>(fn));
    OperationInfo& o = info_.operations.back();
    o.call = detail::guard_call(std::move(o.call), o.name, g);
    o.guard = std::move(g);
    return *this;
  }

  // Declares that the engine's calls of hook H on this type are guarded ("T : Start()" and the like
  // when the guard has no place). A class that does not override H cannot declare it (a build error).
  template <Hook H>
    requires(detail::overrides_hook<T, H>())
  TypeBuilder& hook(Guard g) {
    detail::add_hook_guard(info_, H, std::move(g));
    return *this;
  }

  TypeBuilder& routine(std::string name, Routine<> (T::*fn)()) {
    info_.routines.push_back({std::move(name), ValueKind::none,
                              [fn](Component& c, const Value&) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& routine(std::string name, Routine<> (T::*fn)(A)) {
    using P = detail::Plain<A>;
    info_.routines.push_back({std::move(name), detail::ArgKind<P>::kind, [fn](Component& c, const Value& v) {
                                return (static_cast<T&>(c).*fn)(detail::arg_as<P>(v));
                              }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
TypeInfo& add_type(std::string name, std::type_index type);
template <class T, class = void> struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::reflect(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};
}  // namespace detail

// Registers `T` under `name` (calling T::reflect when it exists). Registering a name twice keeps the first.
template <class T>
TypeInfo& register_type(std::string name) {
  TypeInfo& info = detail::add_type(std::move(name), typeid(T));
  if (!info.create) {
    info.is_behaviour = std::is_base_of_v<Behaviour, T>;
    info.behaviour_hooks = detail::behaviour_hooks<T>();
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> builder(info);
    if constexpr (detail::HasReflect<T>::value) T::reflect(builder);
  }
  return info;
}

// Type by registered name or by C++ type; nullptr when not registered.
const TypeInfo* find_type(std::string_view name);
const TypeInfo* find_type(std::type_index type);
std::vector<const TypeInfo*> all_types();
// Names that two different classes tried to register (each logged as an error when it happened);
// the engine refuses to start while there is any.
const std::vector<std::string>& registration_problems();

}  // namespace engine
