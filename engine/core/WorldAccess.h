#pragma once
// Internal: what engine modules ask of the world beyond its public interface: the object sets,
// the behaviour lists the frame dispatches from, activation, the destroy queue, and the catch that
// every hook runs inside. Game code never sees this header (World.h is what it gets), so a change
// to the frame's dispatch rebuilds the engine only.

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

// Logs an unhandled exception of an engine call: "Exception in <Class>.<operation>: <message>".
void report_unhandled(const std::string& type_name, std::string_view operation, const char* what,
                      const SceneObject* object = nullptr);

namespace detail {
// A failure that escaped hook `hook` of `b`: reported as a guarded failure when b's type declared a
// guard for that hook at registration, else as report_unhandled does.
void report_hook_failure(Behaviour& b, const char* hook, const char* what);
}  // namespace detail

struct WorldAccess {
  using Impl = World::Impl;

  // Roots of each set, in hierarchy order.
  static void add_root(World& w, SceneObject* o, ObjectSet set);
  static void remove_root(World& w, SceneObject* o);
  // Moves a root to another set; objects built in the template set wake when they leave it.
  static void move_root(World& w, SceneObject* o, ObjectSet set);
  static void set_root_index(World& w, SceneObject* o, int index);

  // Behaviours in creation order, for dispatch: one list per pass the class takes part in.
  static void track(World& w, Behaviour* b);
  static void untrack(World& w, Behaviour* b);

  // Lifecycle hooks of one behaviour, or of one object whose active state changed.
  static void enable_behaviour(World& w, Behaviour& b);
  static void disable_behaviour(World& w, Behaviour& b);
  // `o` just became active in hierarchy: wake and enable its behaviours.
  static void activate_tree(World& w, SceneObject& o);
  // `o` just became inactive: disable its behaviours, end its routines.
  static void deactivate_tree(World& w, SceneObject& o);

  // Destruction at game time `at` (seconds); at or before now, the tree is marked dying at once.
  static void queue_destroy(World& w, SceneObject* o, double at);
  static void queue_destroy(World& w, Component* c, double at);
  // Runs the destroy queue now.
  static void flush_destroyed(World& w);
  // Marking, disabling and deleting dying trees (World.cpp).
  struct Destruction;

  // True while World::frame runs.
  static bool in_frame(const World& w) { return w.in_frame_; }

  // Calls `hook` of `b` inside the engine's catch, with "Class.hook" as context.
  template <class F> static void call(Behaviour& b, const char* hook, F&& f);
};

// Defined outside the class on purpose: a definition inside it would count as declared inline and
// change where the compiler inlines it (the frame's passes take it inline, the contact delivery
// calls it out of line).
template <class F>
void WorldAccess::call(Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    detail::report_hook_failure(b, hook, e.what());
  } catch (...) {
    detail::report_hook_failure(b, hook, "unknown exception");
  }
}

}  // namespace engine
