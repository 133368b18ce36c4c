/*
 * Reads, copies and runs calls that are stored as data: a target object, a "Type.Operation" name
 * and an optional argument. Reading checks each call against the type registry and the target's
 * components, and running looks the operation up again by name, since the target may have changed
 * or gone in between. Failures while reading come back as text in err, whereas failures while
 * running are logged or reported and do not reach the caller.
 */
#include "engine/core/Event.h"

#include "WorldAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

// A non-null event_value replaces the stored argument. The call's dynamic flag is not consulted
// here, so the caller decides by what it passes.
void run_persistent_call(const PersistentCall& call, const Value* event_value) {
  SceneObject* target = call.target.get();
  if (!target) {
    log::errorf("Call {}.{} skipped: its target no longer exists", call.type_name, call.operation);
    return;
  }
  auto* b = dynamic_cast<Behaviour*>(target->get_component(call.type_name));
  Component* c = b ? b : target->get_component(call.type_name);
  const OperationInfo* op = c && c->type() ? c->type()->operation(call.operation) : nullptr;
  if (!op) {
    log::errorf("Call {}.{} skipped: '{}' has no such operation", call.type_name, call.operation, target->name());
    return;
  }
  // Exceptions stop here, so a failing operation does not unwind into the code that raised the
  // event.
  try {
    op->call(*c, event_value ? *event_value : call.arg);
  } catch (const std::exception& e) {
    report_unhandled(call.type_name, call.operation, e.what(), target);
  } catch (...) {
    report_unhandled(call.type_name, call.operation, "unknown exception", target);
  }
}

void report_listener_failure(const char* what) { report_unhandled("Event", "listener", what); }

namespace {

// Parses j as the kind the operation declares and writes out only on success. A kind of none
// ignores the JSON and clears out.
bool read_arg(const Json& j, ValueKind kind, Value& out, LoadContext& ctx, std::string& err) {
  switch (kind) {
    case ValueKind::none: out = {}; return true;
    case ValueKind::int_: { int v = 0; if (!FieldTraits<int>::read(j, v, ctx, err)) return false; out = v; return true; }
    case ValueKind::float_: { float v = 0; if (!FieldTraits<float>::read(j, v, ctx, err)) return false; out = v; return true; }
    case ValueKind::bool_: { bool v = false; if (!FieldTraits<bool>::read(j, v, ctx, err)) return false; out = v; return true; }
    case ValueKind::string: { std::string v; if (!FieldTraits<std::string>::read(j, v, ctx, err)) return false; out = v; return true; }
    case ValueKind::vec2: { glm::vec2 v{}; if (!FieldTraits<glm::vec2>::read(j, v, ctx, err)) return false; out = v; return true; }
    case ValueKind::object: { Ref<SceneObject> v; if (!FieldTraits<Ref<SceneObject>>::read(j, v, ctx, err)) return false; out = v; return true; }
  }
  return false;
}

}  // namespace

// Fills out only when the whole list is valid; on an error it keeps its former calls. event_value
// is the kind of value the event itself supplies, used for calls written without an argument.
bool read_persistent_calls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx, std::string& err,
                           ValueKind event_value) {
  // A single call may be written without brackets and is treated as a list of one.
  const Json list = j.is_object() ? Json::array({j}) : j;
  if (!list.is_array()) {
    err = "expected a call {\"target\": \"@id\", \"call\": \"Type.Operation\"} or a list of them";
    return false;
  }
  std::vector<PersistentCall> calls;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& item = list[i];
    // Prefixes each error with the zero-based position, such as "call 0: argument: ..." for the
    // first entry.
    const std::string where = "call " + std::to_string(i) + ": ";
    if (!item.is_object() || !item.contains("target") || !item.contains("call") || !item["call"].is_string()) {
      err = where + "needs \"target\" and \"call\"";
      return false;
    }
    PersistentCall call;
    if (!FieldTraits<Ref<SceneObject>>::read(item["target"], call.target, ctx, err)) {
      err = where + err;
      return false;
    }
    const std::string text = item["call"].get<std::string>();
    // Splits at the first dot, so "Door.Open.Fast" would mean type "Door" and operation
    // "Open.Fast".
    const auto dot = text.find('.');
    if (dot == std::string::npos) {
      err = where + "\"" + text + "\" is not Type.Operation";
      return false;
    }
    call.type_name = text.substr(0, dot);
    call.operation = text.substr(dot + 1);
    // Unknown names are refused at load time, with the position in the list, rather than at the
    // first run.
    const TypeInfo* type = find_type(call.type_name);
    if (!type) {
      err = where + "unknown type \"" + call.type_name + "\"";
      return false;
    }
    const OperationInfo* op = type->operation(call.operation);
    if (!op) {
      err = where + call.type_name + " has no operation \"" + call.operation + "\"";
      return false;
    }
    if (!call.target->get_component(call.type_name)) {
      err = where + "target '" + call.target->name() + "' has no " + call.type_name;
      return false;
    }
    if (item.contains("arg")) {
      if (op->arg == ValueKind::none) {
        err = where + text + " takes no argument";
        return false;
      }
      if (!read_arg(item["arg"], op->arg, call.arg, ctx, err)) {
        err = where + "argument: " + err;
        return false;
      }
    } else if (op->arg != ValueKind::none && op->arg == event_value) {
      // Without "arg", an operation whose kind equals the event's takes the event's value. A
      // float_ operation on a float_ event lands here; an int_ operation on the same event is
      // refused below.
      call.dynamic = true;
    } else if (op->arg != ValueKind::none && op->arg != ValueKind::object) {
      // An object argument may be left out, in which case call.arg keeps its default; the other
      // kinds must be given.
      err = where + text + " needs an argument (" + value_kind_name(op->arg) + ")";
      return false;
    }
    calls.push_back(std::move(call));
  }
  // Replaces the earlier contents rather than adding to them, so an empty list clears out.
  out = std::move(calls);
  return true;
}

// Copies the calls, then passes each object they refer to through ctx.remap, both as target and as
// argument. Without this a copied object's calls would still act on the originals. Null references
// are left as they are.
void copy_persistent_calls(const std::vector<PersistentCall>& a, std::vector<PersistentCall>& b,
                           const CopyContext& ctx) {
  b = a;
  for (auto& call : b) {
    if (SceneObject* t = call.target.get()) call.target = static_cast<SceneObject*>(ctx.remap(t));
    // Gives a pointer only when the argument holds an object reference, so numbers and strings
    // stay as copied.
    if (auto* r = std::get_if<Ref<SceneObject>>(&call.arg))
      if (SceneObject* t = r->get()) *r = static_cast<SceneObject*>(ctx.remap(t));
  }
}

}  // namespace engine::detail
