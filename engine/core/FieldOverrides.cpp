/*
 * Writes configuration values from a JSON object into a component's registered fields. Each key is
 * handled on its own: a bad one adds a problem and the loop goes on, so valid fields are applied
 * even when others fail. The problems are both logged and returned.
 */
#include "engine/core/FieldOverrides.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Configuration values are plain data: references to objects or templates are refused.
class NoObjects final : public LoadContext {
 public:
  // A null result makes the reference reader fail with an error, which is how object references
  // are refused; prefab() does the same for templates.
  SceneObject* object_by_id(std::string_view) override { return nullptr; }
  SceneObject* prefab(std::string_view) override { return nullptr; }
  bool check_asset(std::string_view path, std::string& error) override { return check_content_path(path, error); }
  const std::filesystem::path& content_root() const override { return Project::content_root(); }
};

}  // namespace

std::vector<std::string> apply_field_overrides(Component& target, const Json& values) {
  std::vector<std::string> problems;
  if (!values.is_object()) {
    problems.push_back(fmt::format("overrides for {} must be an object", target.describe()));
  } else if (const TypeInfo* type = target.type()) {
    NoObjects ctx;
    for (const auto& [key, value] : values.items()) {
      const FieldInfo* f = type->field(key);
      std::string err;
      if (!f) err = "unknown field";
      else {
        try {
          // Success moves on to the next key, so the line that records a problem is reached only
          // on failure.
          if (f->read(target, value, ctx, err)) continue;
        } catch (const std::exception& e) {
          err = e.what();
        }
      }
      // A reader may fail without giving a message, so an empty one is replaced.
      problems.push_back(fmt::format("configuration for {}: field \"{}\": {}", type->name, key, err.empty() ? "invalid value" : err));
    }
  }
  for (const auto& p : problems) log::error(p);
  return problems;
}

}  // namespace engine
