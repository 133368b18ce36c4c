/*
 * Builds the room that the interaction tests play in and turns object positions into pointer
 * input. SetUp must run first, since it loads the scene holding the parent objects and the drag
 * controller. Tests then add prefabs or plain items and move them with carry, which goes from
 * world units through canvas units to screen pixels.
 */
#include "RoomFixture.h"

#include <fstream>
#include <sstream>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/rewards/AchievementUpdater.h"

namespace interaction_test {

namespace {
// A world position of 2.5 is 270 canvas units; the 1080 pixel screen is 10 world units high.
constexpr float units_per_world = 108.f;
}

std::string scene_text(std::string_view file) {
  std::ifstream in(testing_support::source_dir() / "tests/game/interaction/content/scenes" / std::string(file));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void RoomTest::SetUp() {
  h.load_fixture(scene_text("room.json"));
  h.frame();
  ASSERT_NE(game::DragAndDrop::Instance(), nullptr);
}

engine::SceneObject* RoomTest::place(std::string_view prefab, glm::vec2 at, engine::SceneObject* parent) {
  engine::SceneObject* t = engine::SceneLoader::prefab(prefab);
  // A non-void function cannot use ASSERT, so a missing prefab is recorded as a failure and null
  // is returned.
  EXPECT_NE(t, nullptr) << prefab;
  if (!t) return nullptr;
  engine::SceneObject* o = engine::instantiate(*t, parent ? parent : props());
  // The point is local to the parent, so it equals a canvas point only under a parent at the
  // canvas origin.
  o->transform().set_local_position({at, 0.f});
  return o;
}

engine::SceneObject* RoomTest::item(const std::string& name, glm::vec2 at, glm::vec2 size, const std::string& tag) {
  auto* o = engine::SceneObject::create(name, props());
  o->set_tag(tag);
  o->transform().set_size(size);
  o->transform().set_local_position({at, 0.f});
  o->add_component<engine::ui::Image>().color = {0.4f, 0.6f, 1.f, 1.f};
  o->add_component<engine::Rigidbody2D>().set_freeze_rotation(true);
  o->add_component<engine::BoxCollider2D>();
  return o;
}

void RoomTest::add_updater() {
  auto* o = engine::SceneObject::create("Achievements");
  // The test sets the shared instance itself, pointing it at the component just added.
  game::AchievementUpdater::Instance = &o->add_component<game::AchievementUpdater>();
}

glm::vec2 RoomTest::screen_of(const engine::SceneObject* o) { return screen(canvas_of(o)); }

glm::vec2 RoomTest::canvas_of(const engine::SceneObject* o) {
  return glm::vec2(o->transform().position()) * units_per_world;
}

void RoomTest::carry(engine::SceneObject* o, glm::vec2 to, double seconds) { h.drag(screen_of(o), screen(to), seconds); }

}  // namespace interaction_test
