/*
 * Runs small scene behaviours frame by frame and checks what they do to visibility, position,
 * turning and scale: blinking characters, tapped cars, a drifting cloud, a car with a horn and a
 * pop-up tween. Each test has its own harness, loads a scene or an inline fixture into it and then
 * advances time. Behaviour that depends on timing is checked with margins, because it is sampled
 * once a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Children.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/interaction/DriftAcross.h"
#include "game/interaction/MoveLeftRight.h"
#include "game/interaction/RotateItem.h"
#include "GameHarness.h"

namespace {

class Ambient : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
};

// Times (frame numbers) at which the object's last child became visible.
std::vector<int> blink_frames(testing_support::GameHarness& h, std::vector<engine::SceneObject*> eyes, int frames,
                              std::vector<std::vector<int>>& out) {
  // `out` is rebuilt with one empty list per object. A blink is counted at the change from hidden
  // to visible, so lids that stay visible for 30 frames add one entry, the number of the first of
  // them.
  out.assign(eyes.size(), {});
  std::vector<bool> was(eyes.size(), false);
  for (int f = 0; f < frames; ++f) {
    h.frame();
    for (std::size_t i = 0; i < eyes.size(); ++i) {
      const bool now = eyes[i]->active_self();
      if (now && !was[i]) out[i].push_back(f);
      was[i] = now;
    }
  }
  return {};
}

TEST_F(Ambient, TwoBlinkingCharactersBlinkAtTheirOwnTimes) {
  auto roots = h.load_fixture(R"([
    {"id": "a", "name": "A", "components": [{"type": "Blinking"}], "children": [{"id": "a_mouth", "name": "m"}, {"id": "a_lids", "name": "lids", "active": false}]},
    {"id": "b", "name": "B", "components": [{"type": "Blinking"}], "children": [{"id": "b_mouth", "name": "m"}, {"id": "b_lids", "name": "lids", "active": false}]}])");
  std::vector<std::vector<int>> blinks;
  // The lids are the second child of each character. 720 frames are 12 s; with at most 3 s from
  // blink to blink that leaves room for the four asked for below.
  blink_frames(h, {&engine::child_at(*roots[0], 1), &engine::child_at(*roots[1], 1)}, 60 * 12, blinks);
  ASSERT_GE(blinks[0].size(), 4u);
  ASSERT_GE(blinks[1].size(), 4u);
  EXPECT_NE(blinks[0], blinks[1]);
  // At 60 frames a second the shortest gap of 2 s is 120 frames and the longest of 3 s is 180; one
  // frame of slack is allowed on both sides.
  for (const auto& b : blinks)
    for (std::size_t i = 1; i < b.size(); ++i) {
      // 0.5 s closed plus a 1.5 to 2.5 s wait between two blinks
      EXPECT_GE(b[i] - b[i - 1], 119);
      EXPECT_LE(b[i] - b[i - 1], 181);
    }
  EXPECT_FALSE(engine::child_at(*roots[0], 0).active_self() == false);  // only the last child blinks
}

TEST_F(Ambient, ACarTappedTwiceDrivesOffAndStopsWithItsWheels) {
  ASSERT_TRUE(h.load_scene("splash"));
  h.frame();
  engine::SceneManager::load_scene("Selection");
  h.frames(3);
  engine::SceneObject* car = h.find("Car1");
  ASSERT_NE(car, nullptr);
  auto wheel_turning = [&](int i) { return engine::child_at(*car, i).get<game::RotateItem>().enabled(); };
  const float x0 = car->transform().position().x;
  const float wheel0 = engine::child_at(*car, 0).transform().local_euler_angles().z;
  h.frames(30);
  EXPECT_FLOAT_EQ(car->transform().position().x, x0);  // parked until tapped
  EXPECT_FALSE(wheel_turning(0));

  h.tap("Car1");
  EXPECT_EQ(car->get<game::DriftAcross>().xValue, -4);  // "Car1" drives to the left
  EXPECT_TRUE(wheel_turning(0) && wheel_turning(1));
  h.frames(30);
  // 4 units a second to the left for 32 frames is 2.13 units. The tolerance of 0.15 is a little
  // over two frames of travel, which leaves room for the frames the tap itself takes.
  EXPECT_NEAR(car->transform().position().x, x0 - 4.f * 32 / 60.f, 0.15f);
  EXPECT_NE(engine::child_at(*car, 0).transform().local_euler_angles().z, wheel0);

  h.tap("Car1");
  EXPECT_EQ(car->get<game::DriftAcross>().xValue, 0);
  EXPECT_FALSE(wheel_turning(0) || wheel_turning(1));
  const float stopped = car->transform().position().x;
  const float wheel_stopped = engine::child_at(*car, 1).transform().local_euler_angles().z;
  h.frames(30);
  EXPECT_FLOAT_EQ(car->transform().position().x, stopped);
  EXPECT_FLOAT_EQ(engine::child_at(*car, 1).transform().local_euler_angles().z, wheel_stopped);

  // A cloud ignores presses and comes back from the left edge once it drifts off the right.
  engine::SceneObject* cl = h.find("Cloud");
  cl->get<game::DriftAcross>().on_mouse_down();
  EXPECT_EQ(cl->get<game::DriftAcross>().xValue, 1);
  // At 1 unit a second the cloud would stand near 10.9 after these 60 frames; a position below -9
  // shows that it jumped to the left side.
  cl->transform().set_position({9.9f, cl->transform().position().y, 0});
  h.frames(60);
  EXPECT_LT(cl->transform().position().x, -9.f);
}

TEST_F(Ambient, ACarDrivingBackwardsTurnsAtOnceAndTheHornStopsAfterFiveSeconds) {
  auto roots = h.load_fixture(R"([{"id": "car", "name": "Bus", "transform": {"scale": [-1, 1, 1]},
    "components": [{"type": "AudioSource", "clip": "sounds/car_horn.ogg"},
                   {"type": "MoveLeftRight", "Left_X_Pos": -5, "Right_X_Pos": 5, "tempScale": 1, "MovingSpeed": 60, "carHorn": "@car:AudioSource"}]}])");
  auto& car = roots[0]->get<game::MoveLeftRight>();
  h.frame();
  EXPECT_FALSE(car.isStart);  // starts by itself only in its own scene
  car.StartCar();
  h.frame();
  EXPECT_TRUE(car.right);  // negative scale while going left: it turned on its first frame
  // The sign of the scale follows the direction: -1 while driving right, 1 while driving left.
  EXPECT_FLOAT_EQ(roots[0]->transform().local_scale().x, -1.f);
  EXPECT_GT(roots[0]->transform().local_position().x, 0.f);
  for (int f = 0; f < 60 && !car.left; ++f) h.frame();
  EXPECT_GE(roots[0]->transform().local_position().x, 5.f);
  EXPECT_TRUE(car.left);  // reached the right end and turned again
  EXPECT_FLOAT_EQ(roots[0]->transform().local_scale().x, 1.f);
  car.PlayCarHorn();
  EXPECT_TRUE(car.playhorn);
  h.advance(4.9);
  EXPECT_TRUE(car.playhorn);
  h.advance(0.2);
  EXPECT_FALSE(car.playhorn);  // the delayed call ended the horn
  car.PlayCarHorn();
  car.PlayCarHorn();  // a second tap stops it early and cancels the delayed stop
  h.advance(6);
  EXPECT_FALSE(car.playhorn);
}

TEST_F(Ambient, HidingAndShowingATweenScaleHelperReplaysFromScaleZero) {
  auto roots = h.load_fixture(R"([{"id": "p", "name": "Pop", "transform": {"scale": [0, 0, 1]},
    "components": [{"type": "TweenScaleHelper", "EndPoint": [1, 1, 1], "time": 0.5, "EaseType": "easeOutBack"}]}])");
  engine::SceneObject& pop = *roots[0];
  h.advance(0.6);
  EXPECT_NEAR(pop.transform().local_scale().x, 1.f, 1e-3);
  pop.set_active(false);
  // Checked without a frame in between: hiding itself sets the scale to zero, z included, although
  // the fixture started z at 1.
  EXPECT_EQ(pop.transform().local_scale(), glm::vec3(0.f));
  pop.set_active(true);
  h.frames(2);
  const float early = pop.transform().local_scale().x;
  // Two frames into a 0.5 s tween the scale must have left zero but still be small; a value near 1
  // would mean it had not replayed.
  EXPECT_GT(early, 0.f);
  EXPECT_LT(early, 0.5f);
  h.advance(0.6);
  EXPECT_NEAR(pop.transform().local_scale().y, 1.f, 1e-3);
}

}  // namespace
