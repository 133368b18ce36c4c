/*
 * Supplies a route as a list of world positions and finds routes by the name of the object
 * carrying them.
 */
#include "engine/anim/Path.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Every Path alive, in creation order.
PerRuntime<std::vector<Path*>>& paths_slot() {
  static PerRuntime<std::vector<Path*>> list;
  return list;
}
std::vector<Path*>& all_paths() { return *paths_slot(); }

// Inactive objects still count; only templates and objects being destroyed are passed over.
bool usable(const Path* p) { return !p->object().is_template() && !p->object().is_destroying(); }

}  // namespace

Path::Path() { all_paths().push_back(this); }

Path::~Path() {
  if (auto* list = paths_slot().find()) std::erase(*list, this);  // not made again at teardown
}

void Path::reflect(TypeBuilder<Path>& t) {
  t.field("points", &Path::points);
  t.field("smooth", &Path::smooth);
}

std::vector<glm::vec3> Path::world_points() const {
  // Listed points are returned unchanged; the children's positions, in child order, serve only
  // when there are none. With neither, the result is empty.
  if (!points.empty()) return points;
  std::vector<glm::vec3> out;
  const auto& children = object().transform().children();
  out.reserve(children.size());
  for (const SceneObject* c : children) out.push_back(c->transform().position());
  return out;
}

Path* Path::find(std::string_view name) {
  Path* found = nullptr;
  int matches = 0;
  for (Path* p : all_paths()) {
    if (!usable(p) || p->object().name() != name) continue;
    // The first created wins, while matches goes on counting: three paths of one name give a
    // single warning that says 3.
    if (!found) found = p;
    ++matches;
  }
  if (!found) {
    log::errorf("Path \"{}\" not found: no scene object of that name carries a Path", name);
  } else if (matches > 1) {
    log::warningf("Path \"{}\": {} scene objects carry a Path of that name; using the first", name, matches);
  }
  return found;
}

}  // namespace engine
