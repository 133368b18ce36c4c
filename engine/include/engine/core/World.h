#pragma once
// The world: owns every scene object, runs the lifecycle and the frame.
//
// Frame order: input -> fixed steps at 50 Hz (fixed updates, then the fixed-step hooks such as
// physics and contacts) -> start, update -> routines and delayed calls -> animate hooks (tweens,
// animations) -> late update -> render hooks -> end-of-frame routines -> destroy queue ->
// pending scene change -> frame-end hooks (stored settings are committed there).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

enum class Phase { input, fixed_step, animate, late, render, end_of_frame, frame_end };

template <class> class PerRuntime;

class World {
 public:
  static World& get();

  // Runs one frame that lasted `unscaled_dt` real seconds.
  void frame(double unscaled_dt);

  // Module hooks run in their phase, in the order added. Returns an id for remove_hook.
  int add_hook(Phase phase, std::string name, std::function<void()> fn);
  void remove_hook(int id);

  // Roots of one set, in hierarchy order.
  const std::vector<SceneObject*>& roots(ObjectSet set) const;
  // Every active object of the active scene, then of the persistent set, in hierarchy order.
  template <class F> void for_each_active(F&& f) const;

  // Destroys every object of every set now (shutdown, tests).
  void clear();
  // Destroys the scene set now, calling on_disable/on_destroy (used by scene loads).
  void clear_scene();

 private:
  struct Impl;
  World();
  template <class> friend class PerRuntime;  // each runtime makes its own world
  std::unique_ptr<Impl> impl_;
  bool in_frame_ = false;
  friend struct WorldAccess;
};

// Destroys `o` (and its subtree) at the end of this frame, or after `delay` seconds of game time.
void destroy(SceneObject* o, float delay = 0);
void destroy(Component* c, float delay = 0);
// Destroys `o` at once (outside a frame; tests and tools).
void destroy_immediate(SceneObject* o);
// Copies `original` through the registry: scene fields are copied, references inside the copied
// tree point to the copies, private state starts empty. The copy is a child of `parent` (keeping
// its local values) or a root of the active scene.
SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
// Same, placed at a world position.
SceneObject* instantiate(const SceneObject& original, glm::vec3 world_position, SceneObject* parent = nullptr);
// Moves a root object (or the root of `o`) into the persistent set that survives scene loads.
void dont_destroy_on_load(SceneObject* o);

template <class F>
void World::for_each_active(F&& f) const {
  struct Walk {
    static bool visit(SceneObject* o, F& f) {
      if (!o->active_in_hierarchy() || o->is_destroying()) return true;
      if (!f(o)) return false;
      for (SceneObject* c : o->transform().children())
        if (!visit(c, f)) return false;
      return true;
    }
  };
  for (ObjectSet s : {ObjectSet::scene, ObjectSet::persistent}) {
    auto list = roots(s);
    for (SceneObject* r : list)
      if (!Walk::visit(r, f)) return;
  }
}

}  // namespace engine
