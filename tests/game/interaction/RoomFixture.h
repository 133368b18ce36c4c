#pragma once
// The test room (content/scenes/room.json here) with the game's real prefabs placed into it,
// and pointer helpers in canvas units (the canvas origin is the screen centre, 1 unit a pixel).

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/SceneObject.h"
#include "game/interaction/DragAndDrop.h"

namespace interaction_test {

// Text of a scene file of this folder's content.
std::string scene_text(std::string_view file);

class RoomTest : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  void SetUp() override;

  game::DragAndDrop& controller() { return *game::DragAndDrop::Instance(); }
  engine::SceneObject* props() { return h.find("Props"); }
  engine::SceneObject* items() { return h.find("Items"); }

  // A copy of content/prefabs/<prefab>.json under `parent` (Props by default) at a canvas point.
  engine::SceneObject* place(std::string_view prefab, glm::vec2 at, engine::SceneObject* parent = nullptr);
  // A plain draggable item (picture, body, box) under Props.
  engine::SceneObject* item(const std::string& name, glm::vec2 at, glm::vec2 size = {120, 90},
                            const std::string& tag = "Untagged");
  // An achievement updater for the props to report to.
  void add_updater();

  // Screen pixels of a canvas point, and of an object's world position.
  static glm::vec2 screen(glm::vec2 canvas) { return canvas + glm::vec2(960.f, 540.f); }
  static glm::vec2 screen_of(const engine::SceneObject* o);
  // Canvas units of an object's world position.
  static glm::vec2 canvas_of(const engine::SceneObject* o);

  // Presses on `o`'s position, carries it to the canvas point `to` and lets go there.
  void carry(engine::SceneObject* o, glm::vec2 to, double seconds = 0.3);
  // Lines of the log containing `text`.
  int logged(std::string_view text) const { return h.log().count(engine::log::Level::info, text); }
};

}  // namespace interaction_test
