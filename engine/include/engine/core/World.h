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
  // Runs the destroy queue now.
  void flush_destroyed();

  // Internal to the engine: behaviours in creation order, for dispatch.
  void add_root(SceneObject* o, ObjectSet set);
  void remove_root(SceneObject* o);
  void track(Behaviour* b);
  void untrack(Behaviour* b);
  void queue_destroy(SceneObject* o, double at);
  void queue_destroy(Component* c, double at);
  // Lifecycle hooks of one object whose active state changed.
  void activate_tree(SceneObject& o);    // o just became active in hierarchy: wake and enable its behaviours
  void deactivate_tree(SceneObject& o);  // o just became inactive: disable its behaviours, end its routines
  // Moves a root to another set; objects built in the template set wake when they leave it.
  void move_root(SceneObject* o, ObjectSet set);
  void set_root_index(SceneObject* o, int index);
  void enable_behaviour(Behaviour& b);
  void disable_behaviour(Behaviour& b);
  // Calls `hook` of `b` inside the engine's catch, with "Class.hook" as context.
  template <class F> void call(Behaviour& b, const char* hook, F&& f);
  bool in_frame() const { return in_frame_; }

  struct Impl;

 private:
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

// Logs an unhandled exception of an engine call: "Exception in <Class>.<operation>: <message>".
void report_unhandled(const std::string& type_name, std::string_view operation, const char* what,
                      const SceneObject* object = nullptr);

namespace detail {
// A failure that escaped hook `hook` of `b`: reported as a guarded failure when b's type declared a
// guard for that hook at registration, else as report_unhandled does.
void report_hook_failure(Behaviour& b, const char* hook, const char* what);
}  // namespace detail

template <class F>
void World::call(Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    detail::report_hook_failure(b, hook, e.what());
  } catch (...) {
    detail::report_hook_failure(b, hook, "unknown exception");
  }
}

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
