/*
 * Turns JSON scene and template files into object trees and keeps a per-runtime cache of template
 * roots. A Builder serves one document: create makes the objects and queues their component
 * fields, and build then reads the fields, applies configured values, checks required references
 * and calls on_loaded, in that order. One problem anywhere destroys what was built, so a caller
 * gets either the whole file or just a list of problems. An "instance" entry expands a template in
 * place within the same build, whereas SceneLoader::prefab builds a template separately and caches
 * it. Placing the finished roots in the world and running their hooks is a later step, activate.
 */
#include "engine/core/SceneLoader.h"

// Two passes over a file: first every object and component is created (ids collected), then every
// field is read, so references may point forwards. Problems are collected, never thrown.

#include <algorithm>
#include <fstream>
#include <memory>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "WorldAccess.h"
#include "engine/core/DataFile.h"
#include "engine/core/FieldOverrides.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A name moves from loading to either roots or problems. Failures are remembered too, so a broken
// template is not read again until clear_prefabs.
struct PrefabCache {
  std::map<std::string, Ref<SceneObject>, std::less<>> roots;
  std::map<std::string, std::vector<std::string>, std::less<>> problems;
  std::set<std::string, std::less<>> loading;
};

// constinit makes the compiler refuse run-time initialisation here, so use from another file's
// static initialiser does not depend on order.
constinit PerRuntime<PrefabCache> prefabs_value;

PrefabCache& prefabs() {
  return *prefabs_value;
}

// A key outside the set for its place is reported as a problem and so fails the file, which
// catches misspellings. set_keys has no "id", because an override cannot rename an object inside a
// template.
const std::set<std::string, std::less<>> object_keys{"id", "name", "tag", "layer", "active", "transform", "components", "children"};
const std::set<std::string, std::less<>> instance_keys{"prefab", "id", "name", "tag", "layer", "active", "transform", "components", "set", "children"};
const std::set<std::string, std::less<>> set_keys{"name", "tag", "layer", "active", "transform", "components", "children"};
const std::set<std::string, std::less<>> transform_keys{"pos", "rot", "scale", "size", "pivot"};

// Guards against a file whose instances multiply into an unbounded tree.
constexpr std::size_t max_objects = limits::scene_objects;

// The name becomes part of a path, and without '/' and '.' it cannot leave prefabs/ or name
// another extension: "star_bar" passes, "../star_bar" does not.
bool plain_name(std::string_view name) {
  return !name.empty() && name.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string_view::npos;
}

// A content file, at most one document's worth (a larger one is refused unread); on failure
// `why` says what is wrong with it.
bool read_text_file(const std::filesystem::path& path, std::string& out, std::string& why) {
  files::ReadResult r = files::read_capped(path, limits::json_bytes, files::Links::follow);
  if (r.status == files::ReadStatus::too_large)
    why = fmt::format("{} bytes is larger than the {} bytes a document may hold", r.size, limits::json_bytes);
  else if (!r.ok())
    why = "cannot be read";
  out = std::move(r.bytes);
  return r.ok();
}

// Where a piece of data comes from: the ids of a file or of one template instance inside it.
// `prefix` turns an id of that file into the key of the builder's id table ("stars/" inside the
// instance "stars"); `file` is the template file when the data comes from one.
struct Scope {
  std::string prefix;
  std::string file;
};

// Holds the state of a single build and is also the LoadContext that field readers use to look up
// ids, templates and assets. Its tables are not reset, so each document needs a new Builder.
class Builder final : public LoadContext {
 public:
  explicit Builder(std::string label) : label_(std::move(label)) {}

  // Ids are relative to the file that wrote the value: "slot0" read under the prefix "stars/"
  // looks up "stars/slot0". The prefix is set by read_fields for the length of one read.
  SceneObject* object_by_id(std::string_view id) override {
    auto it = ids_.find(reading_prefix_ + std::string(id));
    return it == ids_.end() ? nullptr : it->second.get();
  }
  SceneObject* prefab(std::string_view name) override {
    SceneObject* p = SceneLoader::prefab(name);
    // The cached reasons are copied into this build, so a file that refers to a broken template
    // fails with the template's own messages.
    if (!p)
      for (const auto& problem : SceneLoader::prefab_problems(name)) problems_.push_back(problem);
    return p;
  }
  bool check_asset(std::string_view path, std::string& error) override { return check_content_path(path, error); }
  const std::filesystem::path& content_root() const override { return Project::content_root(); }

  LoadResult build(std::string_view text) {
    LoadResult result;
    Json doc;
    if (!parse(text, label_, doc)) {
      result.problems = problems_;
      return result;
    }
    const Json* list = object_list(doc);
    if (!list) {
      problems_.push_back(fmt::format("{}: expected an object or a list of objects", label_));
      result.problems = problems_;
      return result;
    }
    const Scope file_scope{};
    // The position serves as a stand-by id, so the third entry is "#2" in messages when it has
    // none of its own.
    for (std::size_t i = 0; i < list->size(); ++i)
      if (SceneObject* o = create((*list)[i], nullptr, fmt::format("#{}", i), file_scope)) roots_.emplace_back(o);
    for (auto& pending : fields_) read_fields(pending);
    // --config values come after the file's own; a refused one is logged and does not fail the file.
    for (auto& pending : fields_)
      if (Component* c = pending.component.get()) apply_configured_fields(*c);
    // Comes after the configured values, so a required reference supplied by one of them counts as
    // set.
    for (auto& pending : fields_) check_required(pending);
    // on_loaded runs when the fields of the whole file have been read. The reference is looked up
    // again for each component, since an earlier on_loaded may have destroyed it.
    for (auto& pending : fields_)
      if (Component* c = pending.component.get()) {
        try {
          c->on_loaded();
        } catch (const std::exception& e) {
          problems_.push_back(fmt::format("{}: {}: {}", pending.where, c->type_name(), e.what()));
        }
      }
    // Problems from all the steps above are gathered first, so one run reports as many as it can
    // before the objects are dropped.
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
  // One field value waiting for the second pass, with the ids it may refer to.
  struct FieldValue {
    // Points into the document held by build or into one kept in templates_, so both must stay
    // alive and unmoved until the fields are read.
    const Json* value;
    std::string prefix;
    std::string where;
  };
  struct PendingFields {
    Ref<Component> component;
    std::map<std::string, FieldValue> values;  // sorted by field name, as JSON objects are
    std::string where;
  };

  // The single place where text becomes JSON: the shared reader, with its depth and size limits.
  bool parse(std::string_view text, const std::string& label, Json& out) {
    std::string error;
    auto parsed = parse_json(text, label, error);
    if (!parsed) {
      problems_.push_back(error);
      return false;
    }
    out = std::move(*parsed);
    return true;
  }

  // A file holds one object, a list of objects, or {"objects": [...]}.
  const Json* object_list(Json& doc) {
    // A lone object is wrapped in place, so {"name": "A"} becomes [{"name": "A"}] and callers just
    // deal with lists. The result points into doc. This has to happen before pointers to its
    // values are stored.
    if (doc.is_object() && doc.contains("objects")) return doc["objects"].is_array() ? &doc["objects"] : nullptr;
    if (doc.is_object()) doc = Json::array({std::move(doc)});
    return doc.is_array() ? &doc : nullptr;
  }


  // "scenes/x.json: object \"stars/slot0\" (prefabs/star_bar.json)": the file being built, the
  // object's path of ids and, for an object that comes from a template file, that file.
  std::string where(const Scope& scope, const std::string& id) const {
    if (scope.file.empty()) return fmt::format("{}: object \"{}{}\"", label_, scope.prefix, id);
    return fmt::format("{}: object \"{}{}\" ({})", label_, scope.prefix, id, scope.file);
  }

  // An empty field means that the message is about the object as a whole.
  void problem(const std::string& where, std::string_view field, const std::string& message) {
    if (field.empty()) problems_.push_back(fmt::format("{}: {}", where, message));
    else problems_.push_back(fmt::format("{}: field \"{}\": {}", where, field, message));
  }

  // '/' separates an instance's id from the ids inside it. If ids could contain it, an object
  // called "stars/slot0" would take the key of slot0 in the instance "stars". On a duplicate the
  // first object keeps the id.
  bool register_id(const Scope& scope, const std::string& id, SceneObject* o, const std::string& at) {
    if (id.find('/') != std::string::npos) {
      problem(at, "id", "an id may not contain '/'");
      return false;
    }
    auto [it, added] = ids_.emplace(scope.prefix + id, o);
    if (!added) problem(at, "id", "duplicate id");
    return added;
  }

  // Creates one object with its components and children, depth first, and returns null if the
  // entry cannot be built. Component fields are just queued here, since the objects they name may
  // not exist yet.
  SceneObject* create(const Json& j, SceneObject* parent, const std::string& fallback_id, const Scope& scope) {
    if (!j.is_object()) {
      problem(where(scope, fallback_id), "", "an object must be a JSON object");
      return nullptr;
    }
    // The count runs over the whole build, templates included, and an instance adds one for its
    // entry and one for the template's root. Only the first call past the limit reports it,
    // otherwise a runaway file would give a message per refused object.
    if (++created_ > max_objects) {
      if (created_ == max_objects + 1)
        problem(where(scope, fallback_id), "", fmt::format("a file holds at most {} objects", max_objects));
      return nullptr;
    }
    std::string id = fallback_id;
    if (j.contains("id")) {
      if (j["id"].is_string()) id = j["id"].get<std::string>();
      else problem(where(scope, fallback_id), "id", "expected a string");
    }
    // Branches off before the key check below, because an instance allows other keys.
    if (j.contains("prefab")) return create_instance(j, parent, id, scope);
    const std::string at = where(scope, id);
    const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : id;
    SceneObject* o = SceneObject::create_detached(name);
    if (parent) o->transform().set_parent(parent, false);
    // Just ids written in the file are registered. A positional one such as "#0" appears in
    // messages and prefixes but cannot be the target of a reference.
    if (j.contains("id") && j["id"].is_string()) register_id(scope, id, o, at);
    for (const auto& [key, value] : j.items())
      if (!object_keys.count(key)) problem(at, key, "unknown key");
    read_object_values(j, *o, at);
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) problem(at, "components", "expected a list");
      else
        for (const Json& c : comps) add_component(c, *o, scope, at);
    }
    if (j.contains("children")) {
      const Json& kids = j["children"];
      if (!kids.is_array()) problem(at, "children", "expected a list");
      else
        for (std::size_t i = 0; i < kids.size(); ++i) create(kids[i], o, fmt::format("{}/#{}", id, i), scope);
    }
    return o;
  }

  // Name, tag, layer, active and transform: plain values, the same on an object and on an override.
  void read_object_values(const Json& j, SceneObject& o, const std::string& at) {
    if (j.contains("name")) {
      if (j["name"].is_string()) o.set_name(j["name"].get<std::string>());
      else problem(at, "name", "expected a string");
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) problem(at, "tag", "expected a string");
      else if (!Project::is_known_tag(j["tag"].get<std::string>()))
        problem(at, "tag", "unknown tag \"" + j["tag"].get<std::string>() + "\"");
      else o.set_tag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      long long n = 0;
      // Numbers must lie in 0 to 31. For 40 json_int fails, the string test fails as well, and the
      // last branch reports an unknown layer.
      if (l.is_number_integer() && json_int(l, 0, 31, n)) o.set_layer(static_cast<int>(n));
      else if (l.is_string() && Project::layer(l.get<std::string>())) o.set_layer(*Project::layer(l.get<std::string>()));
      else problem(at, "layer", "unknown layer " + json_excerpt(l));
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean()) o.set_active(j["active"].get<bool>());
      else problem(at, "active", "expected true or false");
    }
    if (j.contains("transform")) read_transform(j["transform"], o, at);
  }

  // {"prefab": "name", "id": ..., overrides...}: builds the template file's objects here, with their
  // ids under "<id>/", then applies the overrides written in this file.
  SceneObject* create_instance(const Json& j, SceneObject* parent, const std::string& id, const Scope& scope) {
    const std::string at = where(scope, id);
    // Checked before the name is used to form a file path.
    if (!j["prefab"].is_string() || !plain_name(j["prefab"].get<std::string>())) {
      problem(at, "prefab", "expected the plain name of a file in prefabs/");
      return nullptr;
    }
    for (const auto& [key, value] : j.items())
      if (!instance_keys.count(key)) problem(at, key, "unknown key");
    const std::string name = j["prefab"].get<std::string>();
    // expanding_ is the stack of templates now being built. If a contains b and b contains a, the
    // stack is [a, b] when a comes up again, and the recursion ends here. Two instances of a side
    // by side are fine, since each is popped when done.
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
      problem(at, "prefab", "template \"" + name + "\" contains an instance of itself");
      return nullptr;
    }
    // Tested before anything is built, so a repeated id gives one problem and not a further one
    // for each id inside the template.
    if (j.contains("id") && ids_.count(scope.prefix + id)) {
      problem(at, "id", "duplicate id");
      return nullptr;
    }
    const Json* root_json = template_root(name, at);
    if (!root_json) return nullptr;
    // Prefixes add up with nesting: the instance "stars" inside the instance "hud" gets
    // "hud/stars/".
    const Scope inner{scope.prefix + id + "/", "prefabs/" + name + ".json"};
    expanding_.push_back(name);
    SceneObject* root = create(*root_json, parent, "#0", inner);
    expanding_.pop_back();
    if (!root) return nullptr;
    // The template's root is registered under the instance's id in the outer scope. If the
    // template also gives its root an id, the same object is reachable by that one from inside.
    if (j.contains("id") && j["id"].is_string()) register_id(scope, id, root, at);
    // Runs after the template's own values are in place, so the override wins. It gets the outer
    // scope, so references written in the override use the ids of the file that contains it.
    apply_override(j, *root, scope, at, name);
    if (j.contains("set")) {
      const Json& set = j["set"];
      if (!set.is_object()) problem(at, "set", "expected an object keyed by ids inside the template");
      else
        for (const auto& [inner_id, values] : set.items()) {
          // The key may itself be a path: in the instance "hud", "stars/slot0" finds
          // "hud/stars/slot0". An object without a written id cannot be reached this way.
          auto it = ids_.find(inner.prefix + inner_id);
          if (it == ids_.end() || !it->second) {
            problem(at, "set." + inner_id, "template \"" + name + "\" has no object with id \"" + inner_id + "\"");
            continue;
          }
          if (!values.is_object()) {
            problem(at, "set." + inner_id, "expected an object");
            continue;
          }
          const std::string inner_at = where(scope, id + "/" + inner_id);
          for (const auto& [key, value] : values.items())
            if (!set_keys.count(key)) problem(inner_at, key, "unknown key");
          apply_override(values, *it->second, scope, inner_at, name);
          append_children(values, *it->second, id + "/" + inner_id, scope, inner_at);
        }
    }
    append_children(j, *root, id, scope, at);
    return root;
  }

  // An instance's own children, under the template's object `o`, after the template's; they are
  // the file's objects (the file's ids and scope).
  void append_children(const Json& j, SceneObject& o, const std::string& path, const Scope& scope, const std::string& at) {
    if (!j.contains("children")) return;
    const Json& kids = j["children"];
    if (!kids.is_array()) problem(at, "children", "expected a list");
    else
      for (std::size_t i = 0; i < kids.size(); ++i) create(kids[i], &o, fmt::format("{}/#{}", path, i), scope);
  }

  // The one root object of content/prefabs/<name>.json, parsed once per build.
  const Json* template_root(const std::string& name, const std::string& at) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
      auto doc = std::make_unique<Json>();
      const std::string file = "prefabs/" + name + ".json";
      std::string text, error;
      bool ok = false;
      if (!check_content_path(file, error)) problem(at, "prefab", file + ": " + error);
      else if (!read_text_file(Project::content_root() / file, text, error)) problem(at, "prefab", file + ": " + error);
      else if (parse(text, file, *doc)) {
        const Json* list = object_list(*doc);
        if (!list || list->size() != 1 || !(*list)[0].is_object())
          problem(at, "prefab", file + ": a template file holds exactly one root object");
        else ok = true;
      }
      // A failure is stored as a null entry, so a broken template is read and reported once per
      // build however many instances name it.
      if (!ok) doc.reset();
      it = templates_.emplace(name, std::move(doc)).first;
    }
    if (!it->second) return nullptr;
    return &(*it->second)[0];
  }

  // Overrides of one object of an instance: plain values at once, component fields for the second pass.
  void apply_override(const Json& j, SceneObject& o, const Scope& scope, const std::string& at, const std::string& name) {
    read_object_values(j, o, at);
    if (!j.contains("components")) return;
    const Json& comps = j["components"];
    if (!comps.is_object()) {
      problem(at, "components", "expected an object keyed by component type, such as {\"Image\": {...}}");
      return;
    }
    for (const auto& [key, values] : comps.items()) {
      std::string type = key;
      int nth = 0;
      // "Image#1" means the second Image on the object, and plain "Image" is the same as
      // "Image#0".
      if (auto hash = key.find('#'); hash != std::string::npos) {
        type = key.substr(0, hash);
        const std::string n = key.substr(hash + 1);
        // At most three digits, which keeps std::stoi within range.
        if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos) {
          problem(at, "components." + key, "expected \"Type\" or \"Type#n\"");
          continue;
        }
        nth = std::stoi(n);
      }
      // Points into fields_, so nothing in this loop may add a component, as that could move the
      // elements.
      PendingFields* pending = pending_component(o, type, nth);
      if (!pending) {
        problem(at, "components." + key, fmt::format("'{}' of template \"{}\" has no {}{}", o.name(), name, type,
                                                     nth ? fmt::format(" number {}", nth + 1) : ""));
        continue;
      }
      if (!values.is_object()) {
        problem(at, "components." + key, "expected an object of field values");
        continue;
      }
      for (const auto& [field, value] : values.items()) {
        if (field == "type") problem(at, type + ".type", "the type of a template's component cannot change");
        else if (field == "enabled") read_enabled(value, *pending->component, at, type);
        else pending->values[field] = FieldValue{&value, scope.prefix, at};
      }
    }
  }

  // nth drops only when the type matches. With Text, Image, Image and nth 1, the first Image
  // lowers it to 0 and the second is returned. A component that add_component here did not create
  // has no queued fields and gives null.
  PendingFields* pending_component(SceneObject& o, const std::string& type, int nth) {
    for (const auto& c : o.components())
      if (c->type_name() == type && nth-- == 0) {
        auto it = pending_index_.find(c.get());
        return it == pending_index_.end() ? nullptr : &fields_[it->second];
      }
    return nullptr;
  }

  // Keys that are absent leave the transform's present value alone, which is what lets an override
  // change just the position, for example.
  void read_transform(const Json& t, SceneObject& o, const std::string& at) {
    if (!t.is_object()) {
      problem(at, "transform", "expected an object");
      return;
    }
    for (const auto& [key, value] : t.items())
      if (!transform_keys.count(key)) problem(at, "transform." + key, "unknown key");
    std::string err;
    glm::vec4 v;
    Transform& tr = o.transform();
    if (t.contains("pos")) {
      if (detail::read_vector(t["pos"], 3, v, err)) tr.set_local_position({v.x, v.y, v.z});
      else problem(at, "transform.pos", err);
    }
    if (t.contains("rot")) {
      double z;
      // A single number is a turn about z: 90 becomes (0, 0, 90).
      if (t["rot"].is_number() && detail::read_number(t["rot"], z, err)) tr.set_local_euler_angles({0, 0, float(z)});
      else if (detail::read_vector(t["rot"], 3, v, err)) tr.set_local_euler_angles({v.x, v.y, v.z});
      else problem(at, "transform.rot", err);
    }
    if (t.contains("scale")) {
      double s;
      if (t["scale"].is_number() && detail::read_number(t["scale"], s, err)) tr.set_local_scale(glm::vec3(float(s)));
      else if (detail::read_vector(t["scale"], 3, v, err))
        tr.set_local_scale({v.x, v.y, t["scale"].size() == 3 ? v.z : 1.f});
      else problem(at, "transform.scale", err);
    }
    if (t.contains("size")) {
      if (detail::read_vector(t["size"], 2, v, err)) tr.set_size({v.x, v.y});
      else problem(at, "transform.size", err);
    }
    if (t.contains("pivot")) {
      if (detail::read_vector(t["pivot"], 2, v, err)) tr.set_pivot({v.x, v.y});
      else problem(at, "transform.pivot", err);
    }
  }

  // Takes effect at once instead of waiting for the second pass, as it refers to no other object.
  // A component that is not a Behaviour has no such switch, so the key is a problem there.
  void read_enabled(const Json& value, Component& comp, const std::string& at, const std::string& type) {
    auto* b = dynamic_cast<Behaviour*>(&comp);
    if (b && value.is_boolean()) b->set_enabled(value.get<bool>());
    else problem(at, type + ".enabled", "expected true or false on a behaviour");
  }

  void add_component(const Json& c, SceneObject& o, const Scope& scope, const std::string& at) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      problem(at, "components", "each component needs a \"type\"");
      return;
    }
    const std::string type = c["type"].get<std::string>();
    const TypeInfo* info = find_type(type);
    // A registered type without a create function cannot be made from a file and is reported like
    // an unknown one.
    if (!info || !info->create) {
      problem(at, "", "unknown type \"" + type + "\"");
      return;
    }
    Component* comp = o.add_component(type);
    if (!comp) return;
    if (c.contains("enabled")) read_enabled(c["enabled"], *comp, at, type);
    PendingFields pending{Ref<Component>(comp), {}, at};
    for (const auto& [key, value] : c.items())
      if (key != "type" && key != "enabled") pending.values.emplace(key, FieldValue{&value, scope.prefix, at});
    // The size before push_back is the index of the new entry. An index stays right when fields_
    // grows, where a pointer would not.
    pending_index_[comp] = fields_.size();
    fields_.push_back(std::move(pending));
  }

  void read_fields(PendingFields& pending) {
    Component* comp = pending.component.get();
    if (!comp) return;
    const TypeInfo* info = comp->type();
    for (const auto& [key, fv] : pending.values) {
      const FieldInfo* f = info->field(key);
      if (!f) {
        problem(fv.where, info->name + "." + key, "unknown field");
        continue;
      }
      std::string err;
      bool ok = false;
      // Set for each value, not once per component: one field may come from the template with the
      // prefix "stars/" and the next from an override in the outer file with an empty prefix.
      reading_prefix_ = fv.prefix;
      try {
        ok = f->read(*comp, *fv.value, *this, err);
      } catch (const std::exception& e) {
        err = e.what();
      }
      // Placed after the catch so that it is also reached when the reader throws.
      reading_prefix_.clear();
      if (!ok) problem(fv.where, info->name + "." + key, err.empty() ? "invalid value" : err);
    }
  }

  // A required reference left empty fails the file here, not every frame later.
  void check_required(PendingFields& pending) {
    Component* comp = pending.component.get();
    if (!comp) return;
    const TypeInfo* info = comp->type();
    for (const FieldInfo& f : info->fields)
      if (f.required && f.is_set && !f.is_set(*comp)) {
        // Blames the place that wrote the field, which may be an override, and falls back on the
        // object that holds the component.
        auto it = pending.values.find(f.name);
        problem(it == pending.values.end() ? pending.where : it->second.where, info->name + "." + f.name,
                "a required reference is not set");
      }
  }

  std::string label_;
  // Keyed by prefix plus id, for the whole build.
  std::map<std::string, Ref<SceneObject>, std::less<>> ids_;
  std::vector<Ref<SceneObject>> roots_;
  std::vector<PendingFields> fields_;
  std::map<const Component*, std::size_t> pending_index_;
  // Keeps the parsed templates alive for the value pointers in fields_, and saves parsing a
  // template again for each instance.
  std::map<std::string, std::unique_ptr<Json>, std::less<>> templates_;
  std::vector<std::string> expanding_;
  std::string reading_prefix_;
  std::size_t created_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace

LoadResult SceneLoader::build_file(std::string_view relative_path) {
  std::string error;
  if (!check_content_path(relative_path, error)) return LoadResult{{}, {std::string(relative_path) + ": " + error}};
  std::string text;
  if (!read_text_file(Project::content_root() / relative_path, text, error))
    return LoadResult{{}, {std::string(relative_path) + ": " + error}};
  return build_text(text, relative_path);
}

LoadResult SceneLoader::build_text(std::string_view json_text, std::string_view label) {
  Builder b{std::string(label)};
  return b.build(json_text);
}

void SceneLoader::activate(const std::vector<SceneObject*>& roots, ObjectSet set) {
  World& w = World::get();
  // Hooks may destroy objects, so the raw pointers are wrapped before the first one runs.
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  // Place every root first (flags only), then run the hooks, so awake can find any object of the file.
  for (SceneObject* r : roots) {
    // Taken out before being added, so a root is not listed twice and ends up in the requested
    // set.
    WorldAccess::remove_root(w, r);
    WorldAccess::add_root(w, r, set);
  }
  // Parents come before their children: a root A with children B and D, where B has a child C,
  // gives A, B, C, D. The list is complete before any hook can change the tree.
  std::vector<Ref<SceneObject>> order;
  struct Walk {
    static void visit(SceneObject* o, std::vector<Ref<SceneObject>>& order) {
      order.emplace_back(o);
      for (SceneObject* c : o->transform().children()) visit(c, order);
    }
  };
  for (auto& r : refs)
    if (r) Walk::visit(r.get(), order);
  // Flags are settled for all the roots before the first activation, so a hook that looks at
  // another object of the file sees its final state.
  for (auto& r : refs)
    if (r) r->refresh_active_in_hierarchy(false);
  for (auto& o : order)
    if (SceneObject* x = o.get(); x && x->active_in_hierarchy()) WorldAccess::activate_tree(w, *x);
}

// Returns the cached root, building it on first use, or null with the reasons left for
// prefab_problems. The root is not passed to activate here.
SceneObject* SceneLoader::prefab(std::string_view name) {
  PrefabCache& cache = prefabs();
  // A root that has been destroyed since leaves an empty reference, and the template is then built
  // again.
  if (auto it = cache.roots.find(name); it != cache.roots.end() && it->second) return it->second.get();
  if (cache.problems.count(name)) return nullptr;
  if (!plain_name(name)) {
    cache.problems[std::string(name)] = {"template name \"" + std::string(name) + "\" is not a plain name"};
    return nullptr;
  }
  // Reached when a field in the template refers to the template itself: its build calls back into
  // prefab while the name is still in loading. expanding_ cannot see this, because it covers
  // instances within one Builder.
  if (cache.loading.count(name)) {
    cache.problems[std::string(name)] = {"template \"" + std::string(name) + "\" refers to itself"};
    return nullptr;
  }
  cache.loading.insert(std::string(name));
  LoadResult r = build_file("prefabs/" + std::string(name) + ".json");
  cache.loading.erase(cache.loading.find(name));
  if (!r.ok() || r.roots.size() != 1) {
    // A failed build has already destroyed its objects, but a successful one with the wrong number
    // of roots has not.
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

// Returns a copy, empty when the name has not been tried or has loaded without trouble.
std::vector<std::string> SceneLoader::prefab_problems(std::string_view name) {
  auto it = prefabs().problems.find(name);
  return it == prefabs().problems.end() ? std::vector<std::string>{} : it->second;
}

// Root pointers handed out earlier must not be used afterwards. Remembered failures go as well, so
// a corrected file can be loaded. Do not call it during a load, because prefab expects its name to
// be in loading when the build returns.
void SceneLoader::clear_prefabs() {
  for (auto& [name, ref] : prefabs().roots) destroy_immediate(ref.get());
  prefabs() = PrefabCache{};
}

}  // namespace engine
