/*
 * Loads fixture scenes and checks when one scene gives way to the next and what outlives the
 * change. A requested load takes effect at the end of a frame, so the tests ask for it, step the
 * Harness and only then look objects up by name. Failed loads must leave the current scene
 * standing, held asynchronous loads must wait for permission, and release callbacks must run in
 * the right frames.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "Probe.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using engine::SceneManager;
using engine::SceneObject;

namespace {

// Marks its object persistent when it wakes, as the game's hub objects do.
struct Keeper : engine::Behaviour {
  void awake() override { engine::dont_destroy_on_load(&object()); }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene files name their components by type and a load is refused over an unknown one, so both
    // types must be registered before a test loads a scene.
    Probe::register_type();
    engine::register_type<Keeper>("Keeper");
  }
  testing_support::Harness h{testing_support::fixture_content()};
};

TEST_F(Scenes, ALoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  ASSERT_TRUE(h.load_scene("first"));
  EXPECT_EQ(SceneManager::active_scene_name(), "first");
  EXPECT_EQ(SceneManager::active_build_index(), 0);
  // A Ref turns false once its object is destroyed, so it can be tested after the change, where a
  // plain pointer would dangle.
  engine::Ref<SceneObject> hub = h.find("hub");
  engine::Ref<SceneObject> thing = h.find("first thing");
  SceneManager::load_scene("second");
  EXPECT_TRUE(thing);  // nothing changes before the frame ends
  h.frame();
  EXPECT_FALSE(thing);
  EXPECT_TRUE(hub);
  EXPECT_EQ(SceneManager::active_scene_name(), "second");
  EXPECT_EQ(SceneManager::active_build_index(), 1);
  // A forward reference inside the file resolved.
  EXPECT_EQ(h.find("second thing")->get<Probe>().other.get(), h.find("later"));
  SceneManager::load_scene(0);
  h.frame();
  EXPECT_NE(h.find("first thing"), nullptr);
}

TEST_F(Scenes, UnknownOrBrokenScenesLogAndTheCurrentSceneStays) {
  ASSERT_TRUE(h.load_scene("first"));
  SceneManager::load_scene("nowhere");
  SceneManager::load_scene(17);
  h.frame();
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Scene 'nowhere' is not in the build list; staying in 'first'"));
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Scene build index 17 is not in the build list"));
  // This one gets past the build list and fails on its content, so the current scene may not be
  // given up before the new one has been read.
  SceneManager::load_scene("broken");
  h.frame();
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "unknown type \"NoSuchType\""));
  EXPECT_EQ(SceneManager::active_scene_name(), "first");
  EXPECT_NE(h.find("first thing"), nullptr);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(h.load_scene("first"));
  auto op = SceneManager::load_scene_async("second");
  // Must be cleared before the next frame, or the load could activate by itself.
  op->allow_scene_activation = false;
  float last = 0;
  // The limit of 120 frames keeps a load that never reaches 0.9 from hanging the test; the check
  // below it then fails instead.
  for (int i = 0; i < 120 && op->progress() < 0.9f; ++i) {
    h.frame();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Many more frames than a finished load needs, to show that it holds at 0.9 and does not slip
  // through.
  h.frames(30);
  EXPECT_FALSE(op->is_done());
  EXPECT_NE(h.find("first thing"), nullptr);
  EXPECT_EQ(h.find("second thing"), nullptr);  // built but not yet in the scene
  op->allow_scene_activation = true;
  h.frame();
  EXPECT_TRUE(op->is_done());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(h.find("first thing"), nullptr);
  EXPECT_NE(h.find("second thing"), nullptr);
  EXPECT_EQ(SceneManager::active_scene_name(), "second");
}

TEST_F(Scenes, AssetsAreReleasedAtTheEndOfASceneChangesFrameAndOfTheNext) {
  ASSERT_TRUE(h.load_scene("first"));
  h.frames(2);  // the releases of that first change
  int released = 0;
  // The callback refers to a local variable, so it has to be removed by this id before the test
  // returns.
  const int id = SceneManager::add_asset_release([&] { ++released; });
  h.frames(3);
  EXPECT_EQ(released, 0);  // nothing changed
  SceneManager::load_scene("second");
  h.frame();
  EXPECT_EQ(released, 1);
  h.frame();
  EXPECT_EQ(released, 2);  // the new scene drawn once: the old one's pictures can go now
  h.frames(3);
  EXPECT_EQ(released, 2);
  SceneManager::remove_asset_release(id);
}

TEST_F(Scenes, ReleasingUnusedAssetsIsAwaitable) {
  int released = 0;
  const int id = SceneManager::add_asset_release([&] { ++released; });
  auto op = SceneManager::unload_unused_assets();
  EXPECT_FALSE(op->is_done());
  h.frame();
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(released, 1);
  SceneManager::remove_asset_release(id);
}

}  // namespace
