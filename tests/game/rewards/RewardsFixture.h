#pragma once
// A room (camera and canvas) with the rewards prefabs placed on its canvas, as a room scene has them.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace rewards_test {

inline constexpr const char* room_fixture = R"([
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]}, "components": [{"type": "Camera"}]},
  {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "world_camera": "@cam"}]}])";

// Builds a room holding the given prefabs (copies under its canvas) and lets them start.
inline void open_room(testing_support::GameHarness& h, std::initializer_list<const char*> prefabs) {
  h.load_fixture(room_fixture);
  engine::SceneObject* canvas = h.find("Canvas");
  for (const char* name : prefabs) {
    engine::SceneObject* p = engine::SceneLoader::prefab(name);
    if (!p) throw std::runtime_error(std::string("no prefab ") + name);
    engine::instantiate(*p, canvas);
  }
  h.frames(2);
}

// Replaces the room's objects as a scene change does (persistent objects stay).
inline void leave_room() { engine::World::get().clear_scene(); }

inline engine::SceneObject& need(testing_support::GameHarness& h, const char* name) {
  engine::SceneObject* o = h.find(name);
  if (!o) throw std::runtime_error(std::string("no active object ") + name);
  return *o;
}

// The descendant of `root` named `name` (inactive ones too), searched depth first.
inline engine::SceneObject* descendant(engine::SceneObject& root, std::string_view name) {
  for (engine::SceneObject* c : root.transform().children()) {
    if (c->name() == name) return c;
    if (engine::SceneObject* d = descendant(*c, name)) return d;
  }
  return nullptr;
}

inline engine::SceneObject& part(engine::SceneObject& root, std::string_view name) {
  engine::SceneObject* o = descendant(root, name);
  if (!o) throw std::runtime_error("no " + std::string(name) + " under " + root.name());
  return *o;
}

}  // namespace rewards_test
