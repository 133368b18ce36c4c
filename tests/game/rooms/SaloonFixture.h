#pragma once
// The real saloon reached through the whole flow's first scene, settled: the props rest on the
// floor and the achievements panel is away. Saloon tests derive from it.

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

class SaloonScene : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void SetUp() override {
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene("Saloon");
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
    h.advance(3.5);
  }
  // The active object of that name; a test that names a missing one fails at once.
  engine::SceneObject& get(const char* name) {
    engine::SceneObject* o = h.find(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  // A finger swipe over the floor: the room scrolls to its right or left end.
  void scroll(bool to_right) {
    h.drag(glm::vec2(to_right ? 1800.f : 300.f, 330.f), glm::vec2(to_right ? 300.f : 1800.f, 330.f), 0.5);
    h.advance(1.5);
  }
  void open_list() {
    h.tap("CharacterToggle");
    h.advance(1.6);
    h.tap("KidButton");
    h.advance(0.8);
  }
};
