/*
 * Keeps placed mask copies in one queue, oldest at the front, which placing and counting share.
 * Both prune it first, so marks that went with their scene neither use up the cap nor get counted.
 */
#include "game/rooms/EatingBiteMarks.h"

#include <deque>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace game::eating {

namespace {
std::deque<engine::Ref<engine::SceneObject>>& marks() {
  static engine::PerRuntime<std::deque<engine::Ref<engine::SceneObject>>> list;
  return *list;
}

// Drops the marks that are gone (their scene unloaded, or removed by the cap).
void prune() {
  auto& list = marks();
  std::erase_if(list, [](const engine::Ref<engine::SceneObject>& m) { return !m || m->is_destroying(); });
}
}  // namespace

engine::SceneObject& place_bite_mark(glm::vec3 at) {
  engine::SceneObject* mask = engine::SceneObject::find("DepthMask");
  if (!mask) throw std::runtime_error("no object named \"DepthMask\"");
  prune();
  auto& list = marks();
  // With 48 marks standing, one pass destroys the front mark and leaves 47, so the new copy makes
  // 48 again.
  while (static_cast<int>(list.size()) >= max_bite_marks) {
    engine::destroy(list.front().get());
    list.pop_front();
  }
  engine::SceneObject* mark = engine::instantiate(*mask, at);
  mark->transform().set_euler_angles({0, 0, 0});
  list.emplace_back(mark);
  return *mark;
}

int bite_mark_count() {
  prune();
  return static_cast<int>(marks().size());
}

}  // namespace game::eating
