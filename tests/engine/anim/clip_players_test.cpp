/*
 * Plays clip files on loaded scene objects and checks the resulting poses, child states and
 * warnings. Scenes written as JSON name their clips, the harness h steps the frames, and the
 * result is read from the transforms and a TintProbe. Animator loops its clip and starts over when
 * enabled, while Animation plays clips by name on request. The last tests cover loading errors and
 * the release of clips.
 */
#include <gtest/gtest.h>

#include "AnimScene.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace anim_test {
namespace {

using engine::SceneObject;
using ClipPlayers = AnimScene;

float y_of(const SceneObject& o) { return o.transform().local_position().y; }

// clips/bob.json: y 0 -> 1 -> 0 over 1 s, looping; the child "light" shows for the second half.
TEST_F(ClipPlayers, AnimatorLoopsItsClipWhileEnabledAndRestartsOnEnable) {
  SceneObject& scissor = load_one(R"([{"id": "Scessor", "components": [{"type": "Animator", "clip": "clips/bob.json"}],
      "children": [{"id": "light"}]}])");
  SceneObject& light = *scissor.transform().child(0);
  auto& animator = scissor.get<engine::Animator>();
  struct Moment {
    double at;
    float y;
    bool light_on;
  };
  double now = 0;
  for (const Moment& m : {Moment{0.25, 0.5f, false}, Moment{0.5, 1.0f, true}, Moment{0.75, 0.5f, true},
                          Moment{1.25, 0.5f, false}}) {
    SCOPED_TRACE(m.at);
    // The moments are absolute but advance() takes a span, so the time already passed is taken
    // off. At 1.25 s the clip is 0.25 s into its second round and shows the pose of the first
    // moment.
    h.advance(m.at - now);
    now = m.at;
    EXPECT_NEAR(y_of(scissor), m.y, 1e-4f);
    EXPECT_EQ(light.active_self(), m.light_on);
  }
  EXPECT_TRUE(animator.is_playing());

  animator.set_enabled(false);
  const float held = y_of(scissor);
  h.advance(0.3);
  EXPECT_FALSE(animator.is_playing());
  EXPECT_EQ(y_of(scissor), held);

  animator.set_enabled(true);
  // 0.1 s from the clip's start is y = 0.2. Going on from where it was disabled, 0.25 s into the
  // clip, would give 0.7.
  h.advance(0.1);
  EXPECT_NEAR(y_of(scissor), 0.2f, 1e-4f);
}

// clips/fade_out.json plays once: "picture" fades over 0.5 s and swaps its sprite at 0.25 s, the
// object itself turns to 90 degrees.
TEST_F(ClipPlayers, AnimationPlaysAClipByNameOnceAndHoldsItsLastPose) {
  SceneObject& tea = load_one(R"([{"id": "Tea", "components": [
      {"type": "Animation", "clips": ["clips/fade_out.json"], "play_automatically": false}],
      "children": [{"id": "picture", "components": [{"type": "TintProbe"}]}]}])");
  auto& anim = tea.get<engine::Animation>();
  auto& tint = tea.transform().child(0)->get<TintProbe>();
  // With automatic play off nothing is written before play(), not even the first sprite.
  h.frames(3);
  EXPECT_FALSE(anim.is_playing());
  EXPECT_TRUE(tint.sprites.empty());

  ASSERT_TRUE(anim.play("fade_out"));
  EXPECT_TRUE(anim.is_playing("fade_out"));
  h.advance(0.15);
  // 0.15 s of the 0.5 s fade leave 1 - 0.3 = 0.7. The sprite is recorded once although several
  // frames have passed, so it is not set again on every frame.
  EXPECT_NEAR(tint.alpha, 0.7f, 1e-4f);
  EXPECT_EQ(tint.sprites, std::vector<std::string>{"art/full.svg"});
  h.advance(0.35);
  EXPECT_FALSE(anim.is_playing());
  EXPECT_FLOAT_EQ(tint.alpha, 0.0f);
  EXPECT_FLOAT_EQ(tea.transform().local_euler_angles().z, 90.0f);
  EXPECT_EQ(tint.sprites, (std::vector<std::string>{"art/full.svg", "art/empty.svg"}));

  ASSERT_TRUE(anim.play("fade_out"));  // every press plays it again from the start
  // One frame is 1/60 s, which puts alpha at about 0.97 instead of the held 0. The first sprite
  // has to come back too.
  h.frame();
  EXPECT_GT(tint.alpha, 0.9f);
  EXPECT_EQ(tint.sprites.back(), "art/full.svg");

  EXPECT_FALSE(anim.play());  // no default clip
  EXPECT_FALSE(anim.play("missing"));
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "no clip named \"missing\""));
}

TEST_F(ClipPlayers, TracksWithoutTheirObjectAreSkippedWithOneWarning) {
  SceneObject& o = load_one(R"([{"id": "lonely", "components": [{"type": "Animation", "clip": "clips/bob.json"}]}])");
  h.advance(0.25);
  EXPECT_NEAR(y_of(o), 0.5f, 1e-4f);  // the other track still plays
  // Playing again meets the missing child a second time but must not repeat the warning, so the
  // count stays at 1.
  o.get<engine::Animation>().play();
  h.frame();
  EXPECT_EQ(h.log().count(engine::log::Level::warning, "which 'lonely' does not have"), 1);
}

TEST_F(ClipPlayers, BadClipFilesFailTheSceneThatNamesThem) {
  struct Case {
    const char* clip;
    const char* problem;
  };
  // A key out of order, a file that is not there and a path that leads out of the content folder.
  // Each spoils the scene in one way, so exactly one problem is expected, naming both the field
  // and the cause.
  for (const Case& c : {Case{"clips/broken.json", "comes before the key above it"},
                        Case{"clips/none.json", "clips/none.json"}, Case{"../outside.json", "leaves content"}}) {
    SCOPED_TRACE(c.clip);
    const std::string scene =
        std::string(R"([{"id": "x", "components": [{"type": "Animator", "clip": ")") + c.clip + R"("}]}])";
    const auto r = engine::SceneLoader::build_text(scene, "clip fixture");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("Animator.clip"), std::string::npos) << r.problems[0];
    EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << r.problems[0];
  }
}

TEST_F(ClipPlayers, UnusedClipsAreReleasedWithUnusedAssets) {
  auto roots = h.load_fixture(R"([{"id": "a", "components": [{"type": "Animator", "clip": "clips/bob.json"}]}])");
  engine::SceneManager::unload_unused_assets();
  h.frame();
  EXPECT_EQ(engine::ClipLibrary::size(), 1u);  // still held by the animator
  engine::destroy(roots[0]);
  // Lets the destroyed animator go first, as a clip still held by one survives the unloading
  // below.
  h.frame();
  engine::SceneManager::unload_unused_assets();
  h.frame();
  EXPECT_EQ(engine::ClipLibrary::size(), 0u);
}

}  // namespace
}  // namespace anim_test
