#include "engine/app/ContentDefaults.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

nlohmann::json content_defaults() {
  using Json = nlohmann::json;
  Json out = Json::object();
  {
    SceneObject* o = SceneObject::create_detached("defaults");
    const Transform& t = o->transform();
    out["object"] = {{"tag", o->tag()}, {"layer", o->layer()}, {"active", o->active_self()}};
    out["transform"] = {{"pos", FieldTraits<glm::vec3>::write(t.local_position())},
                        {"rot", FieldTraits<glm::vec3>::write(t.local_euler_angles())},
                        {"scale", FieldTraits<glm::vec3>::write(t.local_scale())}};
    // No size or pivot: writing either makes the transform a rect transform, even at its default.
    destroy_immediate(o);
  }
  Json components = Json::object();
  for (const TypeInfo* type : all_types()) {
    if (!type->create) continue;
    // Built the way the loader builds it: on a fresh object, before any field is read.
    SceneObject* holder = SceneObject::create_detached("defaults");
    Component* c = holder->add_component(type->name);
    if (!c) {
      destroy_immediate(holder);
      continue;
    }
    Json entry = Json::object();
    if (type->is_behaviour) entry["enabled"] = true;
    Json fields = Json::object();
    for (const FieldInfo& f : type->fields)
      if (f.write) fields[f.name] = f.write(*c);
    entry["fields"] = std::move(fields);
    destroy_immediate(holder);
    components[type->name] = std::move(entry);
  }
  out["components"] = std::move(components);
  return out;
}

}  // namespace engine
