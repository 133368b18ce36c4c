#include "engine/core/SceneLoader.h"

// Two passes over a file: first every object and component is created (ids collected), then every
// field is read, so references may point forwards. Problems are collected, never thrown.

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct PrefabCache {
  std::map<std::string, Ref<SceneObject>, std::less<>> roots;
  std::map<std::string, std::vector<std::string>, std::less<>> problems;
  std::set<std::string, std::less<>> loading;
};

PrefabCache& prefabs() {
  static PrefabCache c;
  return c;
}

const std::set<std::string, std::less<>> object_keys{"id", "name", "tag", "layer", "active", "transform", "components", "children"};
const std::set<std::string, std::less<>> transform_keys{"pos", "rot", "scale", "size", "pivot"};

class Builder final : public LoadContext {
 public:
  explicit Builder(std::string label) : label_(std::move(label)) {}

  SceneObject* object_by_id(std::string_view id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.get();
  }
  SceneObject* prefab(std::string_view name) override {
    SceneObject* p = SceneLoader::prefab(name);
    if (!p)
      for (const auto& problem : SceneLoader::prefab_problems(name)) problems_.push_back(problem);
    return p;
  }
  bool check_asset(std::string_view path, std::string& error) override { return check_content_path(path, error); }
  const std::filesystem::path& content_root() const override { return Project::content_root(); }

  LoadResult build(std::string_view text) {
    LoadResult result;
    std::string error;
    auto parsed = parse_json(text, label_, error);
    if (!parsed) {
      problems_.push_back(error);
      result.problems = problems_;
      return result;
    }
    Json& doc = *parsed;
    const Json* list = &doc;
    Json wrapped;
    if (doc.is_object() && doc.contains("objects")) list = &doc["objects"];
    else if (doc.is_object()) {
      wrapped = Json::array({doc});
      list = &wrapped;
    }
    if (!list->is_array()) {
      problems_.push_back(fmt::format("{}: expected an object or a list of objects", label_));
      result.problems = problems_;
      return result;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
      if (SceneObject* o = create((*list)[i], nullptr, fmt::format("#{}", i))) roots_.emplace_back(o);
    for (auto& pending : fields_) read_fields(pending);
    for (auto& pending : fields_)
      if (Component* c = pending.component.get()) {
        try {
          c->on_loaded();
        } catch (const std::exception& e) {
          problem(pending.id, "", fmt::format("{}: {}", c->type_name(), e.what()));
        }
      }
    if (!problems_.empty()) {
      for (auto& r : roots_) destroy_immediate(r.get());
      result.problems = problems_;
      return result;
    }
    for (auto& r : roots_)
      if (r) result.roots.push_back(r.get());
    return result;
  }

 private:
  struct PendingFields {
    Ref<Component> component;
    const Json* data;
    std::string id;
  };

  void problem(const std::string& id, std::string_view field, const std::string& message) {
    if (field.empty()) problems_.push_back(fmt::format("{}: object \"{}\": {}", label_, id, message));
    else problems_.push_back(fmt::format("{}: object \"{}\": field \"{}\": {}", label_, id, field, message));
  }

  SceneObject* create(const Json& j, SceneObject* parent, const std::string& fallback_id) {
    if (!j.is_object()) {
      problem(fallback_id, "", "an object must be a JSON object");
      return nullptr;
    }
    if (++created_ > limits::scene_objects) {
      if (created_ == limits::scene_objects + 1)
        problem(fallback_id, "", fmt::format("a file holds at most {} objects", limits::scene_objects));
      return nullptr;
    }
    std::string id = fallback_id;
    if (j.contains("id")) {
      if (j["id"].is_string()) id = j["id"].get<std::string>();
      else problem(fallback_id, "id", "expected a string");
    }
    const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : id;
    SceneObject* o = SceneObject::create_detached(name);
    if (parent) o->transform().set_parent(parent, false);
    if (j.contains("id") && j["id"].is_string()) {
      if (ids_.count(id)) problem(id, "id", "duplicate id");
      else ids_[id] = o;
    }
    for (const auto& [key, value] : j.items())
      if (!object_keys.count(key)) problem(id, key, "unknown key");
    if (j.contains("name") && !j["name"].is_string()) problem(id, "name", "expected a string");
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) problem(id, "tag", "expected a string");
      else if (!Project::is_known_tag(j["tag"].get<std::string>()))
        problem(id, "tag", "unknown tag \"" + j["tag"].get<std::string>() + "\"");
      else o->set_tag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      long long n = 0;
      if (l.is_number_integer() && json_int(l, 0, 31, n)) o->set_layer(static_cast<int>(n));
      else if (l.is_string() && Project::layer(l.get<std::string>())) o->set_layer(*Project::layer(l.get<std::string>()));
      else problem(id, "layer", "unknown layer " + json_excerpt(l));
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean()) o->set_active(j["active"].get<bool>());
      else problem(id, "active", "expected true or false");
    }
    if (j.contains("transform")) read_transform(j["transform"], *o, id);
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) problem(id, "components", "expected a list");
      else
        for (const Json& c : comps) add_component(c, *o, id);
    }
    if (j.contains("children")) {
      const Json& kids = j["children"];
      if (!kids.is_array()) problem(id, "children", "expected a list");
      else
        for (std::size_t i = 0; i < kids.size(); ++i) create(kids[i], o, fmt::format("{}/#{}", id, i));
    }
    return o;
  }

  void read_transform(const Json& t, SceneObject& o, const std::string& id) {
    if (!t.is_object()) {
      problem(id, "transform", "expected an object");
      return;
    }
    for (const auto& [key, value] : t.items())
      if (!transform_keys.count(key)) problem(id, "transform." + key, "unknown key");
    std::string err;
    glm::vec4 v;
    Transform& tr = o.transform();
    if (t.contains("pos")) {
      if (detail::read_vector(t["pos"], 3, v, err)) tr.set_local_position({v.x, v.y, v.z});
      else problem(id, "transform.pos", err);
    }
    if (t.contains("rot")) {
      double z;
      if (t["rot"].is_number() && detail::read_number(t["rot"], z, err)) tr.set_local_euler_angles({0, 0, float(z)});
      else if (detail::read_vector(t["rot"], 3, v, err)) tr.set_local_euler_angles({v.x, v.y, v.z});
      else problem(id, "transform.rot", err);
    }
    if (t.contains("scale")) {
      double s;
      if (t["scale"].is_number() && detail::read_number(t["scale"], s, err)) tr.set_local_scale(glm::vec3(float(s)));
      else if (detail::read_vector(t["scale"], 3, v, err))
        tr.set_local_scale({v.x, v.y, t["scale"].size() == 3 ? v.z : 1.f});
      else problem(id, "transform.scale", err);
    }
    if (t.contains("size")) {
      if (detail::read_vector(t["size"], 2, v, err)) tr.set_size({v.x, v.y});
      else problem(id, "transform.size", err);
    }
    if (t.contains("pivot")) {
      if (detail::read_vector(t["pivot"], 2, v, err)) tr.set_pivot({v.x, v.y});
      else problem(id, "transform.pivot", err);
    }
  }

  void add_component(const Json& c, SceneObject& o, const std::string& id) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      problem(id, "components", "each component needs a \"type\"");
      return;
    }
    const std::string type = c["type"].get<std::string>();
    const TypeInfo* info = find_type(type);
    if (!info || !info->create) {
      problem(id, "", "unknown type \"" + type + "\"");
      return;
    }
    Component* comp = o.add_component(type);
    if (!comp) return;
    if (c.contains("enabled")) {
      auto* b = dynamic_cast<Behaviour*>(comp);
      if (b && c["enabled"].is_boolean()) b->set_enabled(c["enabled"].get<bool>());
      else problem(id, type + ".enabled", "expected true or false on a behaviour");
    }
    fields_.push_back({Ref<Component>(comp), &c, id});
  }

  void read_fields(PendingFields& pending) {
    Component* comp = pending.component.get();
    if (!comp) return;
    const TypeInfo* info = comp->type();
    for (const auto& [key, value] : pending.data->items()) {
      if (key == "type" || key == "enabled") continue;
      const FieldInfo* f = info->field(key);
      if (!f) {
        problem(pending.id, info->name + "." + key, "unknown field");
        continue;
      }
      std::string err;
      bool ok = false;
      try {
        ok = f->read(*comp, value, *this, err);
      } catch (const std::exception& e) {
        err = e.what();
      }
      if (!ok) problem(pending.id, info->name + "." + key, err.empty() ? "invalid value" : err);
    }
  }

  std::string label_;
  std::map<std::string, Ref<SceneObject>, std::less<>> ids_;
  std::vector<Ref<SceneObject>> roots_;
  std::vector<PendingFields> fields_;
  std::vector<std::string> problems_;
  std::size_t created_ = 0;
};

bool read_text_file(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

LoadResult SceneLoader::build_file(std::string_view relative_path) {
  std::string error;
  if (!check_content_path(relative_path, error)) return LoadResult{{}, {std::string(relative_path) + ": " + error}};
  std::string text;
  if (!read_text_file(Project::content_root() / relative_path, text))
    return LoadResult{{}, {std::string(relative_path) + ": cannot be read"}};
  return build_text(text, relative_path);
}

LoadResult SceneLoader::build_text(std::string_view json_text, std::string_view label) {
  Builder b{std::string(label)};
  return b.build(json_text);
}

void SceneLoader::activate(const std::vector<SceneObject*>& roots, ObjectSet set) {
  World& w = World::get();
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  // Place every root first (flags only), then run the hooks, so awake can find any object of the file.
  for (SceneObject* r : roots) {
    w.remove_root(r);
    w.add_root(r, set);
  }
  std::vector<Ref<SceneObject>> order;
  struct Walk {
    static void visit(SceneObject* o, std::vector<Ref<SceneObject>>& order) {
      order.emplace_back(o);
      for (SceneObject* c : o->transform().children()) visit(c, order);
    }
  };
  for (auto& r : refs)
    if (r) Walk::visit(r.get(), order);
  for (auto& r : refs)
    if (r) r->refresh_active_in_hierarchy(false);
  for (auto& o : order)
    if (SceneObject* x = o.get(); x && x->active_in_hierarchy()) w.activate_tree(*x);
}

SceneObject* SceneLoader::prefab(std::string_view name) {
  PrefabCache& cache = prefabs();
  if (auto it = cache.roots.find(name); it != cache.roots.end() && it->second) return it->second.get();
  if (cache.problems.count(name)) return nullptr;
  const bool safe = !name.empty() && name.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string_view::npos;
  if (!safe) {
    cache.problems[std::string(name)] = {"template name \"" + std::string(name) + "\" is not a plain name"};
    return nullptr;
  }
  if (cache.loading.count(name)) {
    cache.problems[std::string(name)] = {"template \"" + std::string(name) + "\" refers to itself"};
    return nullptr;
  }
  cache.loading.insert(std::string(name));
  LoadResult r = build_file("prefabs/" + std::string(name) + ".json");
  cache.loading.erase(cache.loading.find(name));
  if (!r.ok() || r.roots.size() != 1) {
    if (r.ok()) {
      for (SceneObject* o : r.roots) destroy_immediate(o);
      r.problems.push_back("prefabs/" + std::string(name) + ".json: a template file holds exactly one root object");
    }
    cache.problems[std::string(name)] = r.problems;
    return nullptr;
  }
  cache.roots[std::string(name)] = r.roots.front();
  return r.roots.front();
}

std::vector<std::string> SceneLoader::prefab_problems(std::string_view name) {
  auto it = prefabs().problems.find(name);
  return it == prefabs().problems.end() ? std::vector<std::string>{} : it->second;
}

void SceneLoader::clear_prefabs() {
  for (auto& [name, ref] : prefabs().roots) destroy_immediate(ref.get());
  prefabs() = PrefabCache{};
}

}  // namespace engine
