#pragma once
// Builds scene objects from scene files (JSON with comments). Every problem names the file, the
// object id and the field; a file with any problem builds nothing.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

struct LoadResult {
  std::vector<SceneObject*> roots;      // built roots (empty when the load failed)
  std::vector<std::string> problems;    // "scenes/x.json: object \"door\": field \"speed\": expected a number"
  bool ok() const { return problems.empty(); }
};

class SceneLoader {
 public:
  // Builds the objects of a content-relative file into the template set: inactive, no hooks run.
  // Call activate() to move them into the active scene (or the persistent set) and wake them.
  static LoadResult build_file(std::string_view relative_path);
  // Same, from text (tests, inline fixtures); `label` names it in problems.
  static LoadResult build_text(std::string_view json_text, std::string_view label);
  // Moves built roots into `set` and runs awake/on_enable in hierarchy order, all objects already in place.
  static void activate(const std::vector<SceneObject*>& roots, ObjectSet set = ObjectSet::scene);

  // Root of content/prefabs/<name>.json, loaded once and kept as a template; nullptr when it fails.
  static SceneObject* prefab(std::string_view name);
  // Problems of the last failed prefab load.
  static std::vector<std::string> prefab_problems(std::string_view name);
  // Forgets cached templates (their objects are destroyed).
  static void clear_prefabs();
};

}  // namespace engine
