/*
 * Builds the listed scenes and loads the prefabs to gather their problems without running the
 * game. On the way it notes which component types they hold, and when build.json asks for it,
 * names the required behaviours that none of them holds.
 */
#include "engine/app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/JsonReader.h"
#include "engine/core/Project.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Every registered type that `o` or a descendant holds, inactive ones included.
void collect_types(const SceneObject& o, std::set<std::string, std::less<>>& out) {
  for (const auto& c : o.components())
    if (c && c->type()) out.insert(c->type()->name);
  for (const SceneObject* child : o.transform().children())
    if (child) collect_types(*child, out);
}

enum class PlacementMode { off, report, fail };

// build.json's "unplaced_behaviours": absent asks nothing; a value other than the two known ones is
// a problem (and then nothing is looked for).
PlacementMode placement_mode(std::vector<std::string>& problems) {
  std::string error;
  const auto doc = read_json_file(Project::content_root() / "build.json", "build.json", error);
  // A build.json that cannot be read or is not an object also counts as off.
  if (!doc || !doc->is_object() || !doc->contains("unplaced_behaviours")) return PlacementMode::off;
  const auto& v = (*doc)["unplaced_behaviours"];
  if (v == "report") return PlacementMode::report;
  if (v == "fail") return PlacementMode::fail;
  problems.push_back("build.json: \"unplaced_behaviours\" must be \"report\" or \"fail\", not " + json_excerpt(v));
  return PlacementMode::off;
}

}  // namespace

CheckReport check_content(const CheckOptions& options) {
  CheckReport report;
  std::set<std::string> seen;
  // Keeps the order in which problems are found and drops repeated texts, since several scenes can
  // report the same one.
  auto add = [&](const std::vector<std::string>& problems) {
    for (const auto& p : problems)
      if (seen.insert(p).second) report.problems.push_back(p);
  };
  add(registration_problems());
  std::vector<std::string> mode_problems;
  const PlacementMode mode = placement_mode(mode_problems);
  add(mode_problems);
  std::set<std::string, std::less<>> held;
  if (Project::scenes().empty()) report.problems.push_back("build.json: the scene list is empty");
  for (const SceneEntry& s : Project::scenes()) {
    LoadResult r = SceneLoader::build_file(s.file);
    ++report.scenes;
    add(r.problems);
    for (SceneObject* o : r.roots) {
      // The types must be read before the object is destroyed on the next line.
      collect_types(*o, held);
      destroy_immediate(o);
    }
  }
  const auto dir = Project::content_root() / "prefabs";
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a prefabs folder that does not exist gives an empty loop instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting keeps the report's order the same between runs.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) {
    ++report.templates;
    // A prefab that does not load comes back null, and its problems are then fetched by name.
    if (const SceneObject* root = SceneLoader::prefab(n)) collect_types(*root, held);
    else add(SceneLoader::prefab_problems(n));
  }
  SceneLoader::clear_prefabs();

  if (mode != PlacementMode::off) {
    std::vector<std::string> wanted = options.must_be_placed;
    // unique removes only neighbouring repeats, so the names are sorted first. The unplaced list
    // does not pass through the filter in add, so a name given twice would be listed twice.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (const auto& t : wanted)
      if (!held.count(t))
        report.unplaced.push_back("behaviour \"" + t + "\" is registered but no scene or template of the build list holds it");
    report.unplaced_fail = mode == PlacementMode::fail;
    // When the mode is fail, the same lines count as problems too; with report they appear only in
    // the unplaced list.
    if (report.unplaced_fail) add(report.unplaced);
  }
  return report;
}

}  // namespace engine
