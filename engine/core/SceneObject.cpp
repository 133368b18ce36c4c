/*
 * Creates scene objects, keeps their active flags in step with the tree above them, attaches
 * components, and looks objects up by name, path or tag. The effective active flag is cached per
 * object, so create() and set_active() both go through refresh_active_in_hierarchy(), which
 * recomputes the whole subtree before telling the world. attach() and refresh_contact_hooks()
 * maintain a per-object set of contact bits and share an epoch that moves when such a set changes.
 * The lookups walk the world's active objects.
 */
#include "engine/core/SceneObject.h"

#include <fmt/format.h>

#include "BehaviourAccess.h"
#include "WorldAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// The object enters the world as a root of its parent's set before it is moved under that parent.
// The flag refresh comes last because it reads the parent, and it runs no hooks since no component
// is attached yet.
SceneObject* SceneObject::create(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(std::move(name));
  WorldAccess::add_root(World::get(), o, parent ? parent->set() : ObjectSet::scene);
  if (parent) o->transform_.set_parent(parent, false);
  o->refresh_active_in_hierarchy(false);
  return o;
}

SceneObject* SceneObject::create_detached(std::string name) {
  auto* o = new SceneObject(std::move(name));
  WorldAccess::add_root(World::get(), o, ObjectSet::templates);
  return o;
}

void SceneObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    log::errorf("Layer {} of '{}' is outside 0-31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

// Records the object's own switch even under an inactive parent; the refresh then finds no
// effective change and runs no hooks.
void SceneObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  refresh_active_in_hierarchy(true);
}

void SceneObject::refresh_active_in_hierarchy(bool notify) {
  // Flags of the whole subtree first, hooks after, so a hook sees the final state of its tree.
  std::vector<Ref<SceneObject>> changed;
  struct Walk {
    static void visit(SceneObject& o, std::vector<Ref<SceneObject>>& changed) {
      const SceneObject* p = o.parent();
      // A parent is visited before its children, so its flag is already up to date here. Under an
      // inactive parent, a child whose own switch is on still gets false. A template root or an
      // object being destroyed gets false as well, and that spreads down the tree.
      const bool now = o.active_self_ && !o.destroying_ &&
                       (p ? p->active_in_hierarchy_ : o.root_set_ != ObjectSet::templates);
      if (now != o.active_in_hierarchy_) {
        o.active_in_hierarchy_ = now;
        changed.emplace_back(&o);
      }
      for (SceneObject* c : o.transform_.children()) visit(*c, changed);
    }
  };
  Walk::visit(*this, changed);
  if (!notify) return;
  // An earlier hook may destroy a later object or flip it again, so the reference is checked and
  // the flag read afresh for each one.
  for (const auto& ref : changed) {
    SceneObject* o = ref.get();
    if (!o) continue;
    if (o->active_in_hierarchy_) WorldAccess::activate_tree(World::get(), *o);
    else WorldAccess::deactivate_tree(World::get(), *o);
  }
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent()) o = o->parent();
  return o;
}

// Only the topmost object's root_set_ counts; a child's own value is not consulted.
ObjectSet SceneObject::set() const {
  const SceneObject* o = this;
  while (o->parent()) o = o->parent();
  return o->root_set_;
}

namespace {
PerRuntime<unsigned> g_contact_hooks_epoch{0u};
}  // namespace

unsigned BehaviourAccess::contact_hooks_epoch() { return *g_contact_hooks_epoch; }

// Rebuilds the bits from scratch, so those of removed components drop out; attach() can only add
// bits.
void BehaviourAccess::refresh_contact_hooks(SceneObject& o) {
  unsigned bits = 0;
  for (const auto& c : o.components_) {
    const TypeInfo* t = c->type();
    if (t && !t->is_behaviour) continue;
    if (const auto* b = t ? static_cast<const Behaviour*>(c.get()) : dynamic_cast<const Behaviour*>(c.get()))
      bits |= b->hooks_ & detail::hook_contacts;
  }
  // Must compare before the store below, or a change would never move the epoch.
  if (bits != o.contact_hooks_) ++*g_contact_hooks_epoch;
  o.contact_hooks_ = bits;
}

Component* SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo* type, unsigned behaviour_hooks) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->type_ = type;
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    b->hooks_ = behaviour_hooks;
    // With bits 1 already set, adding 2 gives 3 and moves the epoch; adding 1 again changes
    // neither.
    if (const unsigned bits = contact_hooks_ | (behaviour_hooks & detail::hook_contacts); bits != contact_hooks_) {
      contact_hooks_ = bits;
      ++*g_contact_hooks_epoch;
    }
    b->dying_ = destroying_;
    BehaviourAccess::refresh_passes(*b);
    WorldAccess::track(World::get(), b);
    if (active_in_hierarchy_) WorldAccess::enable_behaviour(World::get(), *b);
  }
  return raw;
}

Component* SceneObject::add_component(std::string_view type_name) {
  const TypeInfo* info = find_type(type_name);
  if (!info || !info->create) {
    log::errorf("Cannot add component '{}' to '{}': no such type", type_name, name_);
    return nullptr;
  }
  return attach(info->create(), info, info->behaviour_hooks);
}

Component* SceneObject::get_component(std::string_view type_name) const {
  for (const auto& c : components_)
    if (c->type() && c->type()->name == type_name) return c.get();
  return nullptr;
}

// Returns how many behaviours know the name. A routine takes precedence over an operation of the
// same name, and one on an inactive object still counts as a receiver although it is not started.
int SceneObject::send_message(std::string_view name, const Value& arg) {
  int receivers = 0;
  // Targets are collected first because a handler may add, remove or destroy components while
  // messages are being delivered.
  std::vector<Ref<Behaviour>> targets;
  for (const auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
  for (const auto& ref : targets) {
    Behaviour* b = ref.get();
    if (!b || !b->type()) continue;
    if (b->type()->routine(name)) {
      ++receivers;
      if (b->object().active_in_hierarchy()) b->start_routine(name, arg);
      else log::warningf("Message {} for {} not run: the object is inactive", name, b->describe());
    } else if (const OperationInfo* op = b->type()->operation(name)) {
      ++receivers;
      WorldAccess::call(*b, op->name.c_str(), [&] { op->call(*b, arg); });
    }
  }
  if (receivers == 0) log::warningf("Message {} has no receiver on '{}'", name, name_);
  return receivers;
}

// "/Room/Door/Knob" requires a parentless "Room" and then looks for "Door/Knob" below it; without
// the leading slash, "Room" may sit at any depth.
SceneObject* SceneObject::find(std::string_view path) {
  std::string_view first = path;
  std::string_view rest;
  bool from_root = false;
  if (!path.empty() && path.front() == '/') {
    from_root = true;
    path.remove_prefix(1);
  }
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    first = path.substr(0, slash);
    rest = path.substr(slash + 1);
  } else {
    first = path;
  }
  SceneObject* found = nullptr;
  World::get().for_each_active([&](SceneObject* o) {
    if (o->name_ != first || (from_root && o->parent())) return true;
    if (rest.empty()) { found = o; return false; }
    // If the rest of the path is missing or inactive under this match, the search goes on to the
    // next object with the same first name.
    SceneObject* leaf = o->transform_.find(rest);
    if (leaf && leaf->active_in_hierarchy()) { found = leaf; return false; }
    return true;
  });
  return found;
}

SceneObject* SceneObject::find_with_tag(std::string_view tag) {
  SceneObject* found = nullptr;
  World::get().for_each_active([&](SceneObject* o) {
    if (o->tag_ == tag) { found = o; return false; }
    return true;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::find_objects_with_tag(std::string_view tag) {
  std::vector<SceneObject*> out;
  World::get().for_each_active([&](SceneObject* o) {
    if (o->tag_ == tag) out.push_back(o);
    return true;
  });
  return out;
}

void SceneObject::visit_active(const std::function<bool(SceneObject*)>& f) { World::get().for_each_active(f); }

std::string SceneObject::describe() const { return fmt::format("'{}'", name_); }

}  // namespace engine
