#pragma once
// The type registry: every component type registers its scene fields, public operations and
// routines by name, once. Scene loading, template copies, buttons, messages and delayed calls use it.
//
//   void Saloon::reflect(engine::TypeBuilder<Saloon>& t) {
//     t.field("door1", &Saloon::door1);      // a scene field (set from scene data, copied with templates)
//     t.field("scroll", &Saloon::scroll, engine::required);  // a reference every scene must set
//     t.op("Door1", &Saloon::Door1);         // an operation with no argument or one
//     t.routine("sink2", &Saloon::sink2);    // a routine startable by name
//   }
//   engine::register_type<Saloon>("Saloon");

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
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

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
  const RoutineInfo* routine(std::string_view n) const;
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
                                [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& op(std::string name, void (T::*fn)(A)) {
    using P = detail::Plain<A>;
    info_.operations.push_back({std::move(name), detail::ArgKind<P>::kind, [fn](Component& c, const Value& v) {
                                  (static_cast<T&>(c).*fn)(detail::arg_as<P>(v));
                                }});
    return *this;
  }

  // An operation served by a callable given the component (and the argument), for operations
  // that several types register from one shared list instead of one member function each.
  TypeBuilder& op(std::string name, std::function<void(T&)> fn) {
    info_.operations.push_back({std::move(name), ValueKind::none,
                                [fn = std::move(fn)](Component& c, const Value&) { fn(static_cast<T&>(c)); }});
    return *this;
  }
  template <class A>
  TypeBuilder& op(std::string name, std::function<void(T&, A)> fn) {
    using P = detail::Plain<A>;
    info_.operations.push_back({std::move(name), detail::ArgKind<P>::kind,
                                [fn = std::move(fn)](Component& c, const Value& v) {
                                  fn(static_cast<T&>(c), detail::arg_as<P>(v));
                                }});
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
