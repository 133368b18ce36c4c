/*
 * Gives engine tests a behaviour that notes its lifecycle calls as "label:call" in one shared
 * list, so the order of calls can be compared across objects. Its reflected fields and operations
 * let it be set up and called by name. The list is not emptied here, so a test must clear it
 * before the calls it wants to look at.
 */
#pragma once
// A behaviour that records its lifecycle calls, for engine tests.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

// The static of an inline function is one object in the whole program, so test files that include
// this header share the list.
inline std::vector<std::string>& probe_calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Probe : public engine::Behaviour {
 public:
  std::string label = "p";
  int number = 0;
  engine::Ref<engine::SceneObject> other;
  engine::Ref<Probe> peer;
  std::vector<engine::Ref<engine::SceneObject>> list;
  bool throw_in_update = false;
  int hits = 0;            // private state: never copied
  std::string last_arg;

  static void reflect(engine::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.field("number", &Probe::number);
    t.field("other", &Probe::other);
    t.field("peer", &Probe::peer);
    t.field("list", &Probe::list);
    t.field("throw_in_update", &Probe::throw_in_update);
    t.op("Hit", &Probe::Hit);
    t.op("Say", &Probe::Say);
    t.op("Count", &Probe::Count);
  }
  static void register_type() { engine::register_type<Probe>("Probe"); }

  void Hit() { ++hits; note("Hit"); }
  void Say(std::string s) { last_arg = s; note("Say " + s); }
  // Unlike Hit and Say it notes nothing; its effect shows only in hits.
  void Count(int n) { hits += n; }

  void awake() override { note("awake"); }
  void on_enable() override { note("on_enable"); }
  void start() override { note("start"); }
  void update() override {
    // Noted before the throw, so an update that fails still shows as called.
    note("update");
    if (throw_in_update) throw std::runtime_error("boom");
  }
  void late_update() override { note("late_update"); }
  void on_disable() override { note("on_disable"); }
  void on_destroy() override { note("on_destroy"); }

  void note(const std::string& what) { probe_calls().push_back(label + ":" + what); }
};
