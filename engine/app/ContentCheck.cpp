/*
 * Builds each listed scene and loads each prefab file, gathering the problems into one report.
 * Scene objects are destroyed as soon as their scene is checked, and the prefab cache is cleared
 * at the end.
 */
#include "engine/app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Project.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

CheckReport check_content() {
  CheckReport report;
  // A problem found through several scenes or prefabs is reported once, where it first appeared.
  std::set<std::string> seen;
  auto add = [&](const std::vector<std::string>& problems) {
    for (const auto& p : problems)
      if (seen.insert(p).second) report.problems.push_back(p);
  };
  add(registration_problems());
  if (Project::scenes().empty()) report.problems.push_back("build.json: the scene list is empty");
  for (const SceneEntry& s : Project::scenes()) {
    LoadResult r = SceneLoader::build_file(s.file);
    ++report.scenes;
    add(r.problems);
    for (SceneObject* o : r.roots) destroy_immediate(o);
  }
  const auto dir = Project::content_root() / "prefabs";
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting keeps the report stable between runs.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) {
    ++report.templates;
    if (!SceneLoader::prefab(n)) add(SceneLoader::prefab_problems(n));
  }
  SceneLoader::clear_prefabs();
  return report;
}

}  // namespace engine
