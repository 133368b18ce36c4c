#pragma once
// The real saloon reached through the whole flow's first scene, settled: the props rest on the
// floor and the achievements panel is away. Saloon tests derive from it.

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
};
