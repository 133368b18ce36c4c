/*
 * Drives a tween runner by hand, frame by frame, and checks what reaches a plain value through the
 * tween's get and set callbacks. A test fills a description, hands it to start() and then calls
 * update() with a scaled and an unscaled time step; no scene is involved. Owner and property
 * together decide which tweens are replaced, paused or stopped. The later tests cover callbacks
 * that throw, or that start and stop tweens from inside an update.
 */
#include "engine/anim/TweenRunner.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Exact in binary, so whole frames add up to exact times.
constexpr float kFrame = 1.0f / 64.0f;

// Compares each component on its own, limit included, so the tolerance bounds the error per axis
// and not the distance.
MATCHER_P2(Near3, expected, tolerance, "") {
  return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
         std::abs(arg.z - expected.z) <= tolerance;
}

// A value animated by tweens, with the callbacks a tween takes.
struct Target {
  glm::vec3 value{0.0f};
  int writes = 0;
  // The callbacks hold this object's address, so a Target must stay in place and outlive the
  // tweens that use them. Callbacks taken before a copy would still animate the original.
  std::function<glm::vec3()> get() {
    return [this] { return value; };
  }
  std::function<void(glm::vec3)> set() {
    return [this](glm::vec3 v) {
      value = v;
      ++writes;
    };
  }
};

class TweenRunnerTest : public ::testing::Test {
 protected:
  // Two position tweens described with the default owner and property compete for the same slot.
  // The duration stays at TweenDesc's own default, which many tests here count on being one
  // second.
  TweenDesc desc(Target& t, TweenOwner owner = 1, TweenProperty property = TweenProperty::position) {
    TweenDesc d;
    d.owner = owner;
    d.property = property;
    d.get = t.get();
    d.set = t.set();
    return d;
  }
  // Steps whole frames until `seconds` of game time have passed.
  void run(float seconds, float time_scale = 1.0f) {
    // Rounds to the nearest whole frame: 0.5 s is 32 frames, while 0.1 s is 6.4 and becomes 6.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    // Just the first argument is scaled; the second stays unscaled for tweens that ignore the time
    // scale.
    for (int i = 0; i < frames; ++i) runner.update(kFrame * time_scale, kFrame);
  }

  TweenRunner runner;
  Target target;
};

TEST_F(TweenRunnerTest, ToFromAndByResolveStartAndEnd) {
  struct Case {
    const char* name;
    glm::vec3 initial;
    std::optional<glm::vec3> from, to, by;
    glm::vec3 right_after_start, halfway, end;
  };
  // A given from is written by start() itself, before any update. With from alone the goal is the
  // value found at the start, so x goes 5, 3, 1. An amount in by is added to from if there is one,
  // else to the current value: 1 + (-2) ends at -1 in y.
  const Case cases[] = {
      {"to", {1, 1, 1}, {}, glm::vec3{3, 5, 1}, {}, {1, 1, 1}, {2, 3, 1}, {3, 5, 1}},
      {"by", {1, 1, 1}, {}, {}, glm::vec3{2, -2, 0}, {1, 1, 1}, {2, 0, 1}, {3, -1, 1}},
      {"from alone returns to where it was", {1, 0, 0}, glm::vec3{5, 0, 0}, {}, {}, {5, 0, 0}, {3, 0, 0}, {1, 0, 0}},
      {"from and to", {9, 9, 9}, glm::vec3{0, 0, 0}, glm::vec3{2, 2, 2}, {}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
      {"from and by", {9, 9, 9}, glm::vec3{1, 0, 0}, {}, glm::vec3{0, 4, 0}, {1, 0, 0}, {1, 2, 0}, {1, 4, 0}},
      {"to wins over by", {0, 0, 0}, {}, glm::vec3{1, 0, 0}, glm::vec3{7, 7, 7}, {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t{c.initial};
    TweenDesc d = desc(t);
    d.from = c.from;
    d.to = c.to;
    d.by = c.by;
    d.duration = 1.0f;
    ASSERT_NE(runner.start(d), 0u);
    EXPECT_THAT(t.value, Near3(c.right_after_start, 1e-5f));
    run(0.5f);
    EXPECT_THAT(t.value, Near3(c.halfway, 1e-4f));
    run(0.5f);
    // Compared exactly, so the last write has to be the end value itself and not an interpolation
    // that comes close.
    EXPECT_EQ(t.value, c.end);
    EXPECT_FALSE(runner.is_tweening(1));
  }
}

TEST_F(TweenRunnerTest, MaskedAxesLeaveTheOtherComponentsToOthers) {
  target.value = {0, 1, 2};
  TweenDesc d = desc(target);
  d.to = glm::vec3{4, 100, 100};
  // Just x is driven, and the two 100s must not show. Each write has to combine the new x with the
  // current y and z; a copy kept from the start would put y back from 7 to 1.
  d.axes = {true, false, false};
  runner.start(d);
  run(0.5f);
  target.value.y = 7;  // someone else moves y meanwhile
  run(0.5f);
  EXPECT_EQ(target.value, glm::vec3(4, 7, 2));
}

TEST_F(TweenRunnerTest, EaseShapesTheWay) {
  TweenDesc d = desc(target);
  d.to = glm::vec3{1, 0, 0};
  d.ease = Ease::in_quad;
  runner.start(d);
  run(0.5f);
  // Halfway in time the quadratic curve is at 0.5 * 0.5 = 0.25 of the way.
  EXPECT_NEAR(target.value.x, 0.25f, 1e-4f);
}

TEST_F(TweenRunnerTest, PingPongReturnsToTheStartEveryTwoDurationsAndNeverCompletes) {
  int completions = 0;
  target.value = {1, 0, 0};
  TweenDesc d = desc(target);
  d.to = glm::vec3{3, 0, 0};
  d.duration = 0.5f;
  d.ease = Ease::out_sine;
  d.loop = LoopType::ping_pong;
  d.on_complete = [&] { ++completions; };
  runner.start(d);
  run(0.5f);
  EXPECT_NEAR(target.value.x, 3.0f, 1e-4f);
  run(0.25f);
  // The sine curve is at about 0.707 here, so x is about 2.41. Easing the way back afresh from 3
  // would give about 1.59 instead.
  EXPECT_NEAR(target.value.x, 1.0f + 2.0f * ease(Ease::out_sine, 0.5f), 1e-3f);  // the way back retraces the way out
  run(0.25f);
  EXPECT_NEAR(target.value.x, 1.0f, 1e-4f);
  run(1.0f);
  EXPECT_NEAR(target.value.x, 1.0f, 1e-3f);
  EXPECT_TRUE(runner.is_tweening(1));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenRunnerTest, LoopRestartsFromTheStart) {
  TweenDesc d = desc(target);
  d.by = glm::vec3{0, 0, -360};
  d.loop = LoopType::loop;
  runner.start(d);
  run(1.25f);
  EXPECT_NEAR(target.value.z, -90.0f, 0.05f);
  // Another 100 whole rounds must end at the same quarter turn. One frame turns 5.6 degrees, so a
  // loop that lost a single frame over all the restarts would miss the 0.5 degree limit.
  run(100.0f);
  EXPECT_NEAR(target.value.z, -90.0f, 0.5f);
}

TEST_F(TweenRunnerTest, SpeedSetsTheDurationFromTheDistance) {
  struct Case {
    const char* name;
    TweenProperty property;
    std::optional<glm::vec3> to, by;
    float speed;
    float seconds;
  };
  // Distance over speed gives the time: (3, 4, 0) is 5 units away, which at 2.5 takes 2 s; 360
  // degrees at 90 take 4 s; a change of 0.5 in scale at 0.25 takes 2 s.
  const Case cases[] = {
      {"position: units per second", TweenProperty::position, glm::vec3{3, 4, 0}, {}, 2.5f, 2.0f},
      {"rotation: degrees per second", TweenProperty::rotation, {}, glm::vec3{0, 0, -360}, 90.0f, 4.0f},
      {"scale", TweenProperty::scale, glm::vec3{0.5f, 0, 0}, {}, 0.25f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t;
    TweenDesc d = desc(t, 2, c.property);
    d.to = c.to;
    d.by = c.by;
    d.speed = c.speed;
    d.duration = 100.0f;  // ignored when a speed is given
    runner.start(d);
    run(c.seconds - 0.1f);
    EXPECT_TRUE(runner.is_tweening(2));
    // The two runs round separately: for 2 s they make 122 and 7 frames, one more than the 128
    // that are due, so the end is checked just past its time.
    run(0.1f + kFrame);
    EXPECT_FALSE(runner.is_tweening(2));
  }
}

TEST_F(TweenRunnerTest, DelayHoldsTheTweenAndItStartsFromTheValueThen) {
  TweenDesc d = desc(target);
  d.to = glm::vec3{10, 0, 0};
  d.delay = 0.5f;
  d.duration = 1.0f;
  runner.start(d);
  run(0.25f);
  EXPECT_EQ(target.writes, 0);
  target.value.x = 6;  // moved during the delay
  // Half a second after the delay x is midway from 6 to 10. Had the start been read when start()
  // was called, 0 to 10 would be at 5.
  run(0.25f + 0.5f);
  EXPECT_NEAR(target.value.x, 8.0f, 0.01f);
  run(0.5f);
  EXPECT_EQ(target.value.x, 10.0f);
}

TEST_F(TweenRunnerTest, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
  int first_done = 0, second_done = 0;
  TweenDesc a = desc(target);
  a.to = glm::vec3{10, 0, 0};
  a.on_complete = [&] { ++first_done; };
  runner.start(a);
  Target scale;
  TweenDesc s = desc(scale, 1, TweenProperty::scale);
  s.to = glm::vec3{2, 2, 2};
  runner.start(s);
  Target other;
  TweenDesc o1 = desc(other, 1, TweenProperty::other);
  o1.to = glm::vec3{1, 0, 0};
  runner.start(o1);
  runner.start(o1);  // "other" tweens do not replace each other
  run(0.5f);

  TweenDesc b = desc(target);
  b.to = glm::vec3{-5, 0, 0};
  b.on_complete = [&] { ++second_done; };
  runner.start(b);
  // The first position tween is gone as soon as its successor starts. Left are that successor, the
  // scale tween and the two under "other".
  EXPECT_EQ(runner.alive_count(), 4u);
  run(1.0f);
  EXPECT_EQ(first_done, 0);
  EXPECT_EQ(second_done, 1);
  EXPECT_EQ(target.value.x, -5.0f);
  EXPECT_EQ(scale.value, glm::vec3(2, 2, 2));  // another property of the same owner ran on
}

TEST_F(TweenRunnerTest, PauseFreezesTimeDelayIncludedAndResumeGoesOn) {
  TweenDesc d = desc(target);
  d.to = glm::vec3{1, 0, 0};
  d.delay = 0.25f;
  runner.start(d);
  Target other;
  TweenDesc o = desc(other, 2);
  o.to = glm::vec3{1, 0, 0};
  runner.start(o);
  // Paused before the first update, so the whole delay is still to come. After resume(), 0.75 s
  // are the 0.25 s delay plus half of the one second move.
  runner.pause(1);
  run(1.0f);
  EXPECT_EQ(target.writes, 0);
  EXPECT_TRUE(runner.is_tweening(1));
  EXPECT_EQ(other.value.x, 1.0f);  // other owners are not paused
  runner.resume(1);
  run(0.75f);
  EXPECT_NEAR(target.value.x, 0.5f, 1e-3f);
  run(0.5f);
  EXPECT_EQ(target.value.x, 1.0f);
}

TEST_F(TweenRunnerTest, IgnoreTimeScaleRunsOnUnscaledTime) {
  Target paused_game;
  TweenDesc a = desc(paused_game, 1);
  a.to = glm::vec3{1, 0, 0};
  runner.start(a);
  TweenDesc b = desc(target, 2);
  b.to = glm::vec3{1, 0, 0};
  b.ignore_time_scale = true;
  runner.start(b);
  // With a scale of 0 each scaled step is 0, while the unscaled step is still a full frame.
  run(0.5f, 0.0f);
  EXPECT_EQ(paused_game.value.x, 0.0f);
  EXPECT_NEAR(target.value.x, 0.5f, 1e-3f);
}

TEST_F(TweenRunnerTest, PathTweenPassesEachPointAtItsFractionAndEndsOnTheLast) {
  for (auto shape : {PathCurve::Shape::smooth, PathCurve::Shape::linear}) {
    SCOPED_TRACE(shape == PathCurve::Shape::smooth ? "smooth" : "linear");
    Target t;
    const std::vector<glm::vec3> points{{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 4, 0}};
    // The tween begins its path at the value it finds, here the origin, so the reference curve
    // needs that point in front. Point i of the path is therefore point i + 1 of the curve.
    const PathCurve curve({glm::vec3(0.0f), points[0], points[1], points[2], points[3]}, shape);
    TweenDesc d = desc(t);
    d.path = points;
    d.path_shape = shape;
    d.duration = 6.0f;  // 384 frames: each point is met on a frame to within one frame's travel
    runner.start(d);
    float elapsed = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const float at = curve.fraction_at_point(i + 1) * d.duration;
      const int frames = static_cast<int>(std::lround((at - elapsed) / kFrame));
      for (int f = 0; f < frames; ++f) runner.update(kFrame, kFrame);
      // Adds the time of the frames really run, not the time asked for, so that rounding at one
      // point is not carried on to the next. The last point then falls on frame 384.
      elapsed += frames * kFrame;
      const float one_frame = curve.length() / 384.0f;
      EXPECT_THAT(t.value, Near3(points[i], one_frame)) << "point " << i;
    }
    EXPECT_EQ(t.value, points.back());
    EXPECT_FALSE(runner.is_tweening(1));
  }
}

TEST_F(TweenRunnerTest, PathSpeedUsesTheCurveLength) {
  TweenDesc d = desc(target);
  d.path = {{3, 0, 0}, {3, 4, 0}};
  d.path_shape = PathCurve::Shape::linear;
  d.speed = 7.0f;  // 7 units long: one second
  runner.start(d);
  run(0.5f);
  // Halfway is 3.5 units along: 3 to the corner and 0.5 up from there.
  EXPECT_THAT(target.value, Near3(glm::vec3(3, 0.5f, 0), 1e-3f));
  run(0.5f);
  EXPECT_FALSE(runner.is_tweening(1));
}

TEST_F(TweenRunnerTest, PunchShakesAndEndsExactlyOnTheStart) {
  target.value = {1.2f, 0.8f, 1.0f};
  const glm::vec3 start = target.value;
  runner.punch_scale(1, target.get(), target.set(), {0.5f, 0.5f, 0.0f}, 1.0f);
  float furthest = 0.0f;
  // Stops one frame short of the full second, so the swing is measured while the punch is still
  // running.
  for (int i = 0; i < 63; ++i) {
    runner.update(kFrame, kFrame);
    furthest = std::max(furthest, target.value.x - start.x);
    // An amount of 0 leaves its axis exactly alone, not just nearly.
    EXPECT_EQ(target.value.z, start.z);
  }
  EXPECT_GT(furthest, 0.4f);
  run(2 * kFrame);
  // 1.2 and 0.8 have no exact binary form, so equality calls for writing the stored start back
  // rather than for arithmetic that returns to it.
  EXPECT_EQ(target.value, start);
  EXPECT_FALSE(runner.is_tweening(1));

  runner.punch_scale(1, target.get(), target.set(), {0.5f, 0.5f, 0.0f}, 0.5f, LoopType::loop);
  // Four rounds of 0.5 s end where they began, and the looping punch is still alive.
  run(2.0f);
  EXPECT_THAT(target.value, Near3(start, 1e-3f));
  EXPECT_TRUE(runner.is_tweening(1, TweenProperty::scale));
}

TEST_F(TweenRunnerTest, CompletionIsCalledOnceAfterTheFinalValueAndMayChainTweens) {
  int calls = 0;
  glm::vec3 seen{-1.0f};
  TweenDesc d = desc(target);
  d.to = glm::vec3{1, 2, 3};
  d.duration = 0.25f;
  d.ease = Ease::out_elastic;
  // The new tween has the owner and property of the one just ending, so it must neither disturb
  // that one nor be removed along with it. As the elastic curve overshoots, the value seen here
  // also shows that the exact end was written before the call.
  d.on_complete = [&] {
    ++calls;
    seen = target.value;
    TweenDesc back = desc(target);
    back.to = glm::vec3{0, 0, 0};
    back.duration = 0.25f;
    runner.start(back);
  };
  runner.start(d);
  run(0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, glm::vec3(1, 2, 3));
  EXPECT_TRUE(runner.is_tweening(1));
  run(1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(target.value, glm::vec3(0, 0, 0));
}

TEST_F(TweenRunnerTest, ZeroDurationCompletesOnTheNextUpdate) {
  int calls = 0;
  TweenDesc d = desc(target);
  d.to = glm::vec3{5, 0, 0};
  d.duration = 0.0f;
  d.on_complete = [&] { ++calls; };
  runner.start(d);
  // One update is enough, however short: a duration of 0 gives no fraction to compute, so the end
  // is written and completion called at once.
  runner.update(kFrame, kFrame);
  EXPECT_EQ(target.value.x, 5.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenRunnerTest, ThrowingCallbacksAreLoggedAndTheRunnerGoesOn) {
  log::Capture logs;
  TweenDesc a = desc(target, 1);
  a.to = glm::vec3{1, 0, 0};
  a.on_complete = [] { throw std::runtime_error("boom in completion"); };
  runner.start(a);
  // Filled by hand because both callbacks are its own; the first write already throws.
  TweenDesc b;
  b.owner = 2;
  b.get = [] { return glm::vec3(0.0f); };
  b.set = [](glm::vec3) { throw std::runtime_error("target gone"); };
  b.to = glm::vec3{1, 0, 0};
  runner.start(b);
  Target healthy;
  TweenDesc c = desc(healthy, 3);
  c.to = glm::vec3{1, 0, 0};
  c.duration = 2.0f;
  runner.start(c);

  runner.update(kFrame, kFrame);
  EXPECT_TRUE(logs.contains(log::Level::error, "target gone"));
  EXPECT_FALSE(runner.is_tweening(2));  // a tween whose set throws is dropped
  run(1.0f);
  EXPECT_TRUE(logs.contains(log::Level::error, "boom in completion"));
  EXPECT_TRUE(logs.contains(log::Level::error, "owner 1"));
  // Two in all: the failing set is logged once, since its tween is dropped and not tried again
  // each frame, and the failing completion once.
  EXPECT_EQ(logs.count(log::Level::error), 2);
  run(1.0f);
  EXPECT_EQ(healthy.value.x, 1.0f);
}

TEST_F(TweenRunnerTest, StopLeavesTheValueAndSkipsCompletion) {
  int calls = 0;
  TweenDesc d = desc(target);
  d.to = glm::vec3{1, 0, 0};
  d.on_complete = [&] { ++calls; };
  const TweenId position = runner.start(d);
  Target scale;
  TweenDesc s = desc(scale, 1, TweenProperty::scale);
  s.to = glm::vec3{1, 1, 1};
  runner.start(s);
  run(0.5f);

  // Stopping by property leaves the owner's scale tween running, so the question without a
  // property is still answered with true.
  runner.stop(1, TweenProperty::position);
  EXPECT_FALSE(runner.is_running(position));
  EXPECT_TRUE(runner.is_tweening(1));
  const glm::vec3 held = target.value;
  run(1.0f);
  EXPECT_EQ(target.value, held);
  EXPECT_EQ(calls, 0);

  // The first scale tween came to its end during the last run, so a new one is needed for
  // stop_all() to have something to stop.
  runner.start(s);
  runner.stop_all(1);
  EXPECT_FALSE(runner.is_tweening(1));
  EXPECT_EQ(runner.alive_count(), 0u);
}

TEST_F(TweenRunnerTest, AnOwnerStoppedByAnotherCompletionGetsNoCallOfItsOwn) {
  // Two tweens end on the same frame; the first one's completion destroys the second's object.
  Target a, b;
  int b_calls = 0;
  TweenDesc da = desc(a, 1);
  da.to = glm::vec3{1, 0, 0};
  da.on_complete = [&] { runner.stop_all(2); };
  runner.start(da);
  TweenDesc db = desc(b, 2);
  db.to = glm::vec3{1, 0, 0};
  db.on_complete = [&] { ++b_calls; };
  runner.start(db);
  run(1.0f);
  // A value of exactly 1 shows that b's final write came before a's completion stopped it; stopped
  // earlier, b would be held at 63/64. What the stop takes away is the call still pending.
  EXPECT_EQ(b.value.x, 1.0f);
  EXPECT_EQ(b_calls, 0);
}

TEST_F(TweenRunnerTest, CallbacksMayStartAndStopTweensWhileTheRunnerUpdates) {
  Target a, b;
  TweenDesc da = desc(a, 1);
  da.to = glm::vec3{1, 0, 0};
  // The tween is stopped from inside its own set call, so the runner must keep this callback alive
  // until it returns. The start() below then adds a tween while an update is still in progress.
  da.set = [&](glm::vec3 v) {
    a.value = v;
    runner.stop_all(1);  // the object goes away while it is being moved
    TweenDesc db = desc(b, 2);
    db.to = glm::vec3{1, 0, 0};
    runner.start(db);
  };
  runner.start(da);
  runner.update(kFrame, kFrame);
  EXPECT_FALSE(runner.is_tweening(1));
  EXPECT_TRUE(runner.is_tweening(2));
  EXPECT_EQ(runner.alive_count(), 1u);
  run(1.0f);
  EXPECT_EQ(b.value.x, 1.0f);
}

TEST_F(TweenRunnerTest, ADescriptionWithoutCallbacksIsRefused) {
  log::Capture logs;
  TweenDesc d;
  d.owner = 4;
  d.to = glm::vec3{1, 0, 0};
  // An id of 0 means that no tween was started. The description lacks both get and set, and the
  // log names its owner so that the caller can be found.
  EXPECT_EQ(runner.start(d), 0u);
  EXPECT_TRUE(logs.contains(log::Level::error, "owner 4"));
  EXPECT_EQ(runner.alive_count(), 0u);
}

}  // namespace
}  // namespace engine
