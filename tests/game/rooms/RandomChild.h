#pragma once
// A seeded, random child playing one scene through the real input queue: taps, holds and drags at a
// child's pace, half of them anywhere on the frame and half on a named thing that is on screen.
// Each frame it checks that no achievement grew without a press in the last few seconds, and that
// every carried item of the room is still inside the room; when Back or Home takes it out, it
// comes straight back in. The caller reads the log afterwards.

#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "GameHarness.h"

namespace testing_support {

// Every character of the running scene is either in its list of the character panel or in the
// room: not carried, at rest, on something (a seat, a standing spot, the floor), in its seated or
// standing pose. Adds a test failure naming each one that is not. Call it with no finger down,
// once dropped things have had a few seconds to land.
void expect_everyone_home_or_at_rest();

class RandomChild {
 public:
  RandomChild(GameHarness& h, std::string scene, std::vector<std::string> targets, unsigned seed);

  // Enters the scene (after the first scene), then plays for `seconds` of game time; then lets go
  // and waits a few seconds, so that whatever was dropped last has landed.
  void play(double seconds);
  int visits() const { return visits_; }  // times it left the scene and came back
  long long presses() const { return presses_; }

 private:
  int pick(int n);
  double unit();
  glm::vec2 anywhere();
  glm::vec2 target();
  void frame(bool pressed);
  void tap(glm::vec2 p);
  void hold(glm::vec2 p, double seconds);
  void drag(glm::vec2 from, glm::vec2 to, double seconds);
  void wait(double seconds);
  void press(glm::vec2 p);
  void move(glm::vec2 p);
  void release(glm::vec2 p);
  void enter();
  void check_items();
  std::vector<float> progress() const;

  GameHarness& h_;
  std::string scene_;
  std::vector<std::string> targets_;
  std::mt19937 rng_;
  double last_input_ = -1e9;
  int visits_ = 0;
  long long presses_ = 0;
  std::set<std::string> lost_;  // items already reported outside the room
};

}  // namespace testing_support
