/*
 * Keeps the table of registered types, found by name or by C++ type, with helpers for guarded
 * calls and argument conversion. add_type fills the table, find_type and all_types hand out
 * read-only pointers into it, and the TypeInfo lookups then search one type's own lists. The table
 * is a function-local static and not per-runtime state, so all runtimes in the process share one
 * set of types. A clash during registration is logged and kept for registration_problems instead
 * of being thrown.
 */
#include "engine/core/Registry.h"

#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// list owns the entries and the two maps borrow them. Each TypeInfo is its own heap allocation, so
// its address stays good when list grows.
struct Types {
  std::vector<std::unique_ptr<TypeInfo>> list;
  std::unordered_map<std::string, TypeInfo*> by_name;
  std::unordered_map<std::type_index, TypeInfo*> by_type;
  std::vector<std::string> problems;
};

// Built on the first call, so a static initialiser in another file can register a type whatever
// the order of initialisation.
Types& types() {
  static Types t;
  return t;
}

}  // namespace

const char* value_kind_name(ValueKind k) {
  switch (k) {
    case ValueKind::none: return "nothing";
    case ValueKind::int_: return "int";
    case ValueKind::float_: return "float";
    case ValueKind::bool_: return "bool";
    case ValueKind::string: return "string";
    case ValueKind::vec2: return "vec2";
    case ValueKind::object: return "SceneObject";
  }
  return "?";
}

// The first match wins. The result points into the type's own list, so it holds only while that
// element stays where it is.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (const auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
  for (const auto& r : routines)
    if (r.name == n) return &r;
  return nullptr;
}

namespace {
struct HookNames {
  const char* engine;
  const char* place;
};
// Indexed by the numeric value of Hook, so the rows must stand in the order of the enum.
constexpr HookNames hook_names[] = {
    {"awake", "Awake"},
    {"on_enable", "OnEnable"},
    {"start", "Start"},
    {"update", "Update"},
    {"fixed_update", "FixedUpdate"},
    {"late_update", "LateUpdate"},
    {"on_disable", "OnDisable"},
    {"on_destroy", "OnDestroy"},
    {"on_application_focus", "OnApplicationFocus"},
    {"on_application_pause", "OnApplicationPause"},
    {"on_trigger_enter_2d", "OnTriggerEnter2D"},
    {"on_trigger_stay_2d", "OnTriggerStay2D"},
    {"on_trigger_exit_2d", "OnTriggerExit2D"},
    {"on_collision_enter_2d", "OnCollisionEnter2D"},
    {"on_collision_stay_2d", "OnCollisionStay2D"},
    {"on_collision_exit_2d", "OnCollisionExit2D"},
    {"on_mouse_down", "OnMouseDown"},
    {"on_mouse_drag", "OnMouseDrag"},
    {"on_mouse_up", "OnMouseUp"},
    {"on_pointer_down", "OnPointerDown"},
    {"on_pointer_up", "OnPointerUp"},
};
// Checks the number of rows, not their order. It counts up to on_pointer_up, which therefore has
// to remain the last hook.
static_assert(std::size(hook_names) == static_cast<std::size_t>(Hook::on_pointer_up) + 1, "one entry per hook");
}  // namespace

const char* hook_name(Hook h) { return hook_names[static_cast<std::size_t>(h)].engine; }
const char* hook_place_name(Hook h) { return hook_names[static_cast<std::size_t>(h)].place; }

// Compares with the engine spelling: "on_enable" can match, "OnEnable" cannot.
const HookGuard* TypeInfo::hook_guard(std::string_view n) const {
  for (const auto& g : hook_guards)
    if (n == hook_name(g.hook)) return &g;
  return nullptr;
}

namespace detail {

// The wrapper owns its copies of the call and the names, and turns a throw from the call into a
// report, so the caller carries on as after a normal return.
std::function<void(Component&, const Value&)> guard_call(std::function<void(Component&, const Value&)> call,
                                                          std::string operation, Guard guard) {
  return [call = std::move(call), operation = std::move(operation), place = std::move(guard.place)](
             Component& c, const Value& v) {
    // The place is only made when something failed: guarded operations run on every press.
    try {
      call(c, v);
    } catch (const std::exception& e) {
      report_guarded_failure(c, place.empty() ? place_of(c, operation) : place, e.what());
    } catch (...) {
      report_guarded_failure(c, place.empty() ? place_of(c, operation) : place, "unknown exception");
    }
  };
}

void add_hook_guard(TypeInfo& info, Hook hook, Guard guard) {
  if (info.hook_guard(hook_name(hook))) {
    std::string problem = "Type \"" + info.name + "\" declares a second guard for " + hook_name(hook) +
                          "; only the first is kept";
    // Logged first, because the next line moves the text away.
    log::error(problem);
    types().problems.push_back(std::move(problem));
    return;
  }
  info.hook_guards.push_back({hook, std::move(guard)});
}

TypeInfo& add_type(std::string name, std::type_index type) {
  Types& t = types();
  if (auto it = t.by_name.find(name); it != t.by_name.end()) {
    // The same class again is harmless; another class under a taken name would make scene
    // files mean one class or the other depending on registration order.
    if (it->second->type != type) {
      std::string problem = "Type name \"" + name + "\" is registered by two classes (" + it->second->type.name() +
                            " and " + type.name() + "); the second is not registered";
      log::error(problem);
      t.problems.push_back(std::move(problem));
    }
    return *it->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  t.list.push_back(std::move(info));
  t.by_name[name] = raw;
  // emplace keeps an existing entry, so a class registered under two names is found by type under
  // the first one.
  t.by_type.emplace(type, raw);
  return *raw;
}

// A float is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. Kinds with no conversion here
// give 0.
template <>
int arg_as<int>(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}
template <>
float arg_as<float>(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  return 0.f;
}
// An int counts as true unless it is 0. A float is not converted, so even 1.0 gives false.
template <>
bool arg_as<bool>(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i != 0;
  return false;
}
template <>
std::string arg_as<std::string>(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}
template <>
glm::vec2 arg_as<glm::vec2>(const Value& v) {
  if (auto* p = std::get_if<glm::vec2>(&v)) return *p;
  return {};
}
template <>
Ref<SceneObject> arg_as<Ref<SceneObject>>(const Value& v) {
  if (auto* r = std::get_if<Ref<SceneObject>>(&v)) return *r;
  return {};
}
template <>
SceneObject* arg_as<SceneObject*>(const Value& v) {
  return arg_as<Ref<SceneObject>>(v).get();
}

}  // namespace detail

const TypeInfo* find_type(std::string_view name) {
  auto& m = types().by_name;
  // The map has no lookup by string_view, hence the temporary string.
  auto it = m.find(std::string(name));
  return it == m.end() ? nullptr : it->second;
}

const TypeInfo* find_type(std::type_index type) {
  auto& m = types().by_type;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}

const std::vector<std::string>& registration_problems() { return types().problems; }

// In order of registration. The vector is the caller's own, but the entries still belong to the
// table.
std::vector<const TypeInfo*> all_types() {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types().list) out.push_back(t.get());
  return out;
}

}  // namespace engine
