/*
 * Keeps a configuration document for the current runtime and copies its values into component
 * fields through the registry's type information. A section is found by the component's type name,
 * and its entries are read into the fields of the same name. Keys claimed as settings are passed
 * over on that path, because read_setting serves them to their own readers. Both paths refuse
 * object references and turn a failed read or an exception into a logged line instead of letting
 * it escape.
 */
#include "engine/core/FieldOverrides.h"

#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Project.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Configuration values are plain data: references to objects or templates are refused.
class NoObjects final : public LoadContext {
 public:
  SceneObject* object_by_id(std::string_view) override { return nullptr; }
  SceneObject* prefab(std::string_view) override { return nullptr; }
  bool check_asset(std::string_view path, std::string& error) override { return check_content_path(path, error); }
  const std::filesystem::path& content_root() const override { return Project::content_root(); }
};

struct Document {
  Json doc = Json::object();
  // Goes up with each replacement, even by an equal document, so a caller that remembers the
  // number can tell when values it took earlier may be old.
  std::uint64_t generation = 0;
};

// (section, key) of every declared setting: fixed once the program's statics are built, so it is
// shared by every runtime.
std::set<std::pair<std::string, std::string>, std::less<>>& claimed_settings() {
  static std::set<std::pair<std::string, std::string>, std::less<>> c;
  return c;
}

constinit PerRuntime<Document> document_value;

Document& document() {
  return *document_value;
}

bool claimed(std::string_view section, std::string_view key) {
  const auto& c = claimed_settings();
  return c.find(std::pair<std::string, std::string>(section, key)) != c.end();
}

std::string problem_line(std::string_view section, std::string_view key, const std::string& err) {
  return fmt::format("configuration for {}: field \"{}\": {}", section, key, err.empty() ? "invalid value" : err);
}

}  // namespace

const Json& configured_document() { return document().doc; }

void set_configured_document(Json doc) {
  Document& d = document();
  // Anything but an object becomes an empty object, so the lookups below can search the document
  // without checking its type again.
  d.doc = doc.is_object() ? std::move(doc) : Json::object();
  ++d.generation;
}

std::uint64_t configured_generation() { return document().generation; }

const Json& configured_section(std::string_view name) {
  // Static because the function returns a reference: a missing section, or one that is not an
  // object, must still refer to something that outlives the call.
  static const Json empty = Json::object();
  const Json& doc = document().doc;
  auto it = doc.find(name);
  return it != doc.end() && it->is_object() ? *it : empty;
}

std::vector<std::string> apply_field_overrides(Component& target, const Json& values) {
  std::vector<std::string> problems;
  if (!values.is_object()) {
    problems.push_back(fmt::format("overrides for {} must be an object", target.describe()));
  } else if (const TypeInfo* type = target.type()) {
    NoObjects ctx;
    for (const auto& [key, value] : values.items()) {
      // A claimed key need not be a field of the type, so without this test a valid setting would
      // be reported as an unknown field.
      if (claimed(type->name, key)) continue;
      const FieldInfo* f = type->field(key);
      std::string err;
      if (!f) err = "unknown field";
      else {
        try {
          // A false return or an exception leads to the problem list below and the loop goes on,
          // so one bad entry does not keep the others from being applied.
          if (f->read(target, value, ctx, err)) continue;
        } catch (const std::exception& e) {
          err = e.what();
        }
      }
      problems.push_back(problem_line(type->name, key, err));
    }
  }
  for (const auto& p : problems) log::error(p);
  return problems;
}

std::vector<std::string> apply_configured_fields(Component& target) {
  const TypeInfo* type = target.type();
  if (!type) return {};
  const Json& doc = document().doc;
  const auto it = doc.find(type->name);
  if (it == doc.end()) return {};
  // The value is passed on whatever its type, so a section that is not an object is reported
  // there; configured_section would quietly treat it as empty.
  return apply_field_overrides(target, *it);
}

namespace detail {

void claim_setting(std::string section, std::string key) {
  claimed_settings().emplace(std::move(section), std::move(key));
}

bool read_setting(std::string_view section, std::string_view key, const SettingReader& read,
                  const std::optional<BadValueLine>& line) {
  const Json& s = configured_section(section);
  const auto it = s.find(key);
  // An absent key is no problem: the result is false and nothing is logged, unlike a value that is
  // present but cannot be read.
  if (it == s.end()) return false;
  NoObjects ctx;
  std::string err;
  try {
    if (read(*it, ctx, err)) return true;
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (line) log::write(line->level, line->text);
  else log::error(problem_line(section, key, err));
  return false;
}

}  // namespace detail
}  // namespace engine
