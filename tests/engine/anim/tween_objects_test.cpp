/*
 * Exercises the tween functions on real scene objects, from the call through the frames to the
 * final transform. The harness h loads scenes from JSON and steps frames of 1/60 s, so a one
 * second tween must land on its sixtieth frame. Tweens live in a runner outside the world yet
 * follow their object: hiding it holds them and destroying it removes them. Many tests stop one
 * frame early first, which catches a tween that ends too soon as well as one that ends late.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "AnimScene.h"
#include "engine/anim/Path.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace anim_test {
namespace {

using engine::SceneObject;
namespace tween = engine::tween;

constexpr float kEps = 1e-4f;

::testing::AssertionResult near(glm::vec3 a, glm::vec3 b, float eps = kEps) {
  // Checks each axis against eps on its own. The result carries both vectors, so a failed
  // expectation prints them and not just false.
  if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

using TweenObjects = AnimScene;

// Started from test code between frames, or from a behaviour's start() inside frame 1: either
// way the tween has had exactly 1 s of frames when it lands, and not a frame sooner.
TEST_F(TweenObjects, BouncingMoveLandsExactlyAtItsDurationWhereverItStarts) {
  for (const bool from_behaviour : {false, true}) {
    SCOPED_TRACE(from_behaviour ? "started in start()" : "started between frames");
    engine::World::get().clear();
    // Clearing the world is followed by clearing the runner, so that the second round starts
    // without tweens from the first.
    tween::clear_all();
    SceneObject& o = load_one(from_behaviour ? R"([{"id": "ball", "transform": {"pos": [1, 2, 0]},
        "components": [{"type": "MoveOnStart", "target": [4, -2, 0], "ease": "easeOutBounce"}]}])"
                                             : R"([{"id": "ball", "transform": {"pos": [1, 2, 0]}}])");
    int calls = 0;
    if (!from_behaviour) {
      engine::TweenOptions opt;
      opt.ease = engine::Ease::out_bounce;
      opt.on_complete = [&] { ++calls; };
      ASSERT_NE(tween::move_to(o, {4, -2, 0}, opt), 0u);
    } else {
      h.frame();  // start() runs: the tween begins in this frame, at its time
    }
    h.frames(59);
    // A bounce touches its target before the end, so the check sits on the very last frame before
    // landing. At 59/60 the usual bounce curve is at about 0.991, which leaves y some 0.04 short.
    EXPECT_FALSE(near(o.transform().position(), {4, -2, 0}, 1e-3f)) << "landed early";
    EXPECT_TRUE(tween::is_tweening(o));
    h.frame();
    EXPECT_TRUE(near(o.transform().position(), {4, -2, 0}));
    EXPECT_FALSE(tween::is_tweening(o));
    // In one round the component counts its own completions, in the other the lambda above does.
    const int completions = from_behaviour ? o.get<MoveOnStart>().completions : calls;
    EXPECT_EQ(completions, 1);
    h.frames(5);
    EXPECT_EQ(from_behaviour ? o.get<MoveOnStart>().completions : calls, 1);
  }
}

TEST_F(TweenObjects, PingPongComesBackToItsStartAndNeverCompletes) {
  SceneObject& o = load_one(R"([{"id": "arrow", "transform": {"pos": [0, 1, 0]},
      "components": [{"type": "MoveOnStart", "target": [0, 0.8, 0], "duration": 0.5, "loop": "pingPong"}]}])");
  // start() runs in this frame, so the spans below count from the tween's own beginning.
  h.frame();
  h.advance(0.5);
  EXPECT_TRUE(near(o.transform().position(), {0, 0.8f, 0}));
  h.advance(0.5);
  EXPECT_TRUE(near(o.transform().position(), {0, 1, 0}));
  // Half of the third leg, on the way out again: midway from 1 to 0.8 is 0.9.
  h.advance(0.25);
  EXPECT_TRUE(near(o.transform().position(), {0, 0.9f, 0}));
  EXPECT_TRUE(tween::is_tweening(o));
  EXPECT_EQ(o.get<MoveOnStart>().completions, 0);
}

// Axes, spaces and the meaning of speeds and "by" amounts.
TEST_F(TweenObjects, TargetsAxesAndSpeedsMeanWhatTheHeaderSays) {
  SceneObject& parent = load_one(R"([{"id": "p", "transform": {"pos": [10, 0, 0], "rot": 90},
      "children": [{"id": "c", "transform": {"pos": [1, 0, 0]}}]}])");
  SceneObject& child = *parent.transform().child(0);
  struct Case {
    const char* name;
    std::function<engine::TweenId(SceneObject&)> start;
    float seconds;
    std::function<glm::vec3(SceneObject&)> read;
    glm::vec3 expected;
  };
  // The parent's quarter turn points its local x upwards, so the child is at (10, 1) in the world.
  // Moving by 2 along the child's own x therefore ends at (10, 3), while adding 2 along the
  // world's x ends at (12, 1). A speed of 2 over the 4 units from (1, 0) to (1, 4) takes 2 s.
  const Case cases[] = {
      {"world move of x only keeps y",
       [](SceneObject& s) { return tween::move_to(s, {12, 99, 99}, {.duration = 1, .axes = {true, false, false}}); },
       1, [](SceneObject& s) { return s.transform().position(); }, {12, 1, 0}},
      {"local move at a speed of 2 units/s over 4 units",
       [](SceneObject& s) { return tween::move_to(s, {1, 4, 0}, {.speed = 2.0f, .is_local = true}); }, 2,
       [](SceneObject& s) { return s.transform().local_position(); }, {1, 4, 0}},
      {"move_by goes along the object's own turned axes",
       [](SceneObject& s) { return tween::move_by(s, {2, 0, 0}, {.duration = 0.5f}); }, 0.5f,
       [](SceneObject& s) { return s.transform().position(); }, {10, 3, 0}},
      {"move_add goes along the world's axes",
       [](SceneObject& s) { return tween::move_add(s, {2, 0, 0}, {.duration = 0.5f}); }, 0.5f,
       [](SceneObject& s) { return s.transform().position(); }, {12, 1, 0}},
      {"rotate_by -360 at 180 degrees/s turns once in 2 s, unwrapped",
       [](SceneObject& s) { return tween::rotate_by(s, {0, 0, -360}, {.speed = 180.0f, .is_local = true}); }, 2,
       [](SceneObject& s) { return s.transform().local_euler_angles(); }, {0, 0, -360}},
      {"scale_by multiplies",
       [](SceneObject& s) { return tween::scale_by(s, {2, 3, 1}, {.duration = 0.25f}); }, 0.25f,
       [](SceneObject& s) { return s.transform().local_scale(); }, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one child, so each must begin from the same pose. The turn would otherwise
    // remain, as angles are kept unwrapped at -360 and not brought back to 0.
    child.transform().set_local_position({1, 0, 0});
    child.transform().set_local_euler_angles({0, 0, 0});
    child.transform().set_local_scale({1, 1, 1});
    ASSERT_NE(c.start(child), 0u);
    // Stops one frame before the due time; the single frame after it has to finish the tween.
    h.advance(c.seconds - 1.0 / 60.0);
    EXPECT_TRUE(tween::is_tweening(child)) << "ended early";
    h.frame();
    EXPECT_FALSE(tween::is_tweening(child));
    EXPECT_TRUE(near(c.read(child), c.expected));
  }
}

TEST_F(TweenObjects, FromTweensJumpToTheValueAndComeBack) {
  SceneObject& o = load_one(R"([{"id": "box", "transform": {"scale": [1, 1, 1]}}])");
  tween::scale_from(o, {0, 0, 0}, {.duration = 0.5f});
  // Read before any frame has run: the call itself writes the starting value, so the object is not
  // seen at full size first.
  EXPECT_TRUE(near(o.transform().local_scale(), {0, 0, 0}));
  h.advance(0.5);
  EXPECT_TRUE(near(o.transform().local_scale(), {1, 1, 1}));
}

TEST_F(TweenObjects, PathTweenPassesEveryPointOfTheNamedPath) {
  // One route laid out with child markers (under a moved parent), one with a points list.
  load_one(R"([{"id": "paths", "transform": {"pos": [1, 1, 0]}, "children": [
      {"id": "star_path1", "components": [{"type": "Path"}], "children": [
        {"id": "a", "transform": {"pos": [0, 0, 0]}}, {"id": "b", "transform": {"pos": [3, 2, 0]}},
        {"id": "c", "transform": {"pos": [6, 0, 0]}}]},
      {"id": "star_path2", "components": [{"type": "Path", "points": [[-2, 0], [0, 3], [2, 0]], "smooth": false}]},
      {"id": "star", "transform": {"pos": [-5, 0, 0]}}]}])");
  SceneObject& star = *h.find("star");
  struct Case {
    const char* path;
    std::vector<glm::vec3> points;
  };
  // The markers sit under a parent at (1, 1), so (3, 2) becomes (4, 3) in the world. The listed
  // points are expected just as written, without that offset.
  for (const Case& c : {Case{"star_path1", {{1, 1, 0}, {4, 3, 0}, {7, 1, 0}}},
                        Case{"star_path2", {{-2, 0, 0}, {0, 3, 0}, {2, 0, 0}}}}) {
    SCOPED_TRACE(c.path);
    star.transform().set_position({-5, 0, 0});
    ASSERT_NE(tween::move_along_path(star, c.path, {.duration = 2.0f}), 0u);
    std::vector<float> closest(c.points.size(), 1e9f);
    // Frames only sample the route and may step over a point, so the nearest approach to each one
    // is kept. The guard of 600 frames is 10 s, five times the duration, and ends the loop should
    // the tween not do so.
    for (int guard = 0; tween::is_tweening(star) && guard < 600; ++guard) {
      h.frame();
      for (std::size_t i = 0; i < c.points.size(); ++i)
        closest[i] = std::min(closest[i], glm::length(star.transform().position() - c.points[i]));
    }
    // The margin leaves room for the distance covered between two frames. The end is checked more
    // strictly below, since the last frame has to land on it.
    for (std::size_t i = 0; i < c.points.size(); ++i) EXPECT_LT(closest[i], 0.15f) << "point " << i;
    EXPECT_TRUE(near(star.transform().position(), c.points.back()));
  }
  // An unknown path starts nothing: the id is 0 and the name goes to the log.
  EXPECT_EQ(tween::move_along_path(star, "star_path9"), 0u);
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Path \"star_path9\" not found"));
}

TEST_F(TweenObjects, PauseFreezesAndResumeGoesOnWhereItStopped) {
  SceneObject& o = load_one(R"([{"id": "lid"}])");
  tween::rotate_to(o, {0, 0, 150}, {.duration = 1.0f, .is_local = true});
  h.advance(0.5);
  tween::pause(o);
  const float held = o.transform().local_euler_angles().z;
  EXPECT_NEAR(held, 75.0f, 0.01f);
  // Twice the length of the whole tween, so any time counted during the pause would show as a
  // finished turn.
  h.advance(2.0);
  EXPECT_EQ(o.transform().local_euler_angles().z, held);
  EXPECT_TRUE(tween::is_tweening(o));
  tween::resume(o);
  // Half of the second was left when the pause began, so the tween must still be short of 150 here
  // and reach it on the next frame.
  h.advance(0.5 - 1.0 / 60.0);
  EXPECT_LT(o.transform().local_euler_angles().z, 150.0f);
  h.frame();
  EXPECT_FLOAT_EQ(o.transform().local_euler_angles().z, 150.0f);
}

TEST_F(TweenObjects, HiddenObjectsHoldTheirTweensUntilShown) {
  SceneObject& o = load_one(R"([{"id": "panel", "children": [{"id": "content"}]}])");
  SceneObject& content = *o.transform().child(0);
  tween::move_to(content, {0, 10, 0}, {.duration = 1.0f});
  h.advance(0.5);
  // The parent is switched off while the tween belongs to the child, so being hidden through a
  // parent has to hold it as well.
  o.set_active(false);
  const glm::vec3 held = content.transform().position();
  h.advance(3.0);
  EXPECT_EQ(content.transform().position(), held);
  o.set_active(true);
  h.advance(0.5);
  EXPECT_TRUE(near(content.transform().position(), {0, 10, 0}));
  EXPECT_FALSE(tween::is_tweening(content));
}

TEST_F(TweenObjects, ADestroyedObjectLosesItsTweensWithoutCompletion) {
  auto roots = h.load_fixture(R"([{"id": "note"}, {"id": "other"}])");
  int completions = 0;
  tween::move_to(*roots[0], {5, 0, 0}, {.duration = 1.0f, .on_complete = [&] { ++completions; }});
  // A looping punch does not end by itself, so the count of 1 below needs it to be removed along
  // with its object.
  tween::punch_scale(*roots[0], {0.2f, 0.2f, 0}, 0.5f, engine::LoopType::loop);
  // Moves the object that stays but names the destroyed one as the receiver of its message. With
  // 10 s to go it cannot complete here: losing the receiver on the way must neither end it nor log
  // an error.
  tween::move_to(*roots[1], {1, 0, 0},
                 {.duration = 10.0f, .on_complete_message = "Hit", .on_complete_target = roots[0]});
  h.advance(0.5);
  engine::destroy(roots[0]);
  // Goes past the full second of the first move, when its completion would have been due.
  h.advance(1.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tween::runner().alive_count(), 1u);  // the other object's tween lives on
  tween::stop(*roots[1]);
  EXPECT_EQ(tween::runner().alive_count(), 0u);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

TEST_F(TweenObjects, StopWithChildrenLeavesValuesWhereTheyAre) {
  SceneObject& o = load_one(R"([{"id": "cart", "children": [{"id": "wheel"}]}])");
  SceneObject& wheel = *o.transform().child(0);
  tween::move_to(o, {4, 0, 0}, {.duration = 1.0f});
  tween::rotate_by(wheel, {0, 0, 360}, {.duration = 1.0f, .loop = engine::LoopType::loop});
  h.advance(0.25);
  // The flag extends the stop to the children; the wheel's tween loops and would not come to an
  // end by itself.
  tween::stop(o, true);
  const glm::vec3 at = o.transform().position();
  const float turned = wheel.transform().euler_angles().z;
  h.advance(0.5);
  EXPECT_EQ(o.transform().position(), at);
  EXPECT_EQ(wheel.transform().euler_angles().z, turned);
  EXPECT_FALSE(tween::is_tweening(wheel));
}

TEST_F(TweenObjects, EaseAndLoopFieldsRejectUnknownNames) {
  const auto r = engine::SceneLoader::build_text(
      R"([{"id": "x", "components": [{"type": "MoveOnStart", "ease": "easeOutBonce", "loop": "forever"}]}])", "bad");
  // Both bad fields are reported in one pass, ease before loop, and the second message mentions a
  // loop name that is accepted.
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_NE(r.problems[0].find("unknown ease curve \"easeOutBonce\""), std::string::npos);
  EXPECT_NE(r.problems[1].find("pingPong"), std::string::npos);
}

}  // namespace
}  // namespace anim_test
