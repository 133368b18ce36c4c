#pragma once
// Template members of SceneObject (included from SceneObject.h).

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

template <class T>
T* SceneObject::get_component() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T& SceneObject::get() const {
  if (T* t = get_component<T>()) return *t;
  const TypeInfo* info = find_type(typeid(T));
  throw MissingComponent("'" + name_ + "' has no component " + (info ? info->name : std::string(typeid(T).name())));
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void SceneObject::collect_in_children(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_ && !is_template()) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (SceneObject* child : transform_.children()) child->collect_in_children(out, include_inactive);
}

template <class T>
std::vector<T*> SceneObject::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  collect_in_children(out, include_inactive);
  return out;
}

template <class T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
  auto all = get_components_in_children<T>(include_inactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
T* SceneObject::get_component_in_parent() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (T* t = o->get_component<T>()) return t;
  return nullptr;
}

template <class T>
T& SceneObject::add_component() {
  const TypeInfo* info = find_type(typeid(T));
  return *static_cast<T*>(attach(std::make_unique<T>(), info, detail::behaviour_hooks<T>()));
}


template <class T>
T* SceneObject::find_object_of_type() {
  T* found = nullptr;
  visit_active([&](SceneObject* o) {
    found = o->get_component<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::find_objects_of_type() {
  std::vector<T*> out;
  visit_active([&](SceneObject* o) {
    for (T* t : o->get_components<T>()) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace engine
