#pragma once
// The flying star's cycle of 17 s: it waits 9 s off screen, flies 7 s along one of the scene
// paths "star_path1" to "star_path4" (drawn at random), then rests 1 s.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class flying_star : public engine::Behaviour {
 public:
  std::vector<std::string> paths;  // scene data; the route is drawn by name, not from here
  int randomno = 0;                // a random index into `paths`

  static constexpr float wait_seconds = 9.0f;
  static constexpr float flight_seconds = 7.0f;
  static constexpr float rest_seconds = 8.0f;  // after the flight began: 7 s flying, 1 s resting
  static constexpr int route_count = 4;

  static void reflect(engine::TypeBuilder<flying_star>& t);
  void start() override;
  engine::Routine<> strt();
  void stop();

 private:
  void draw_index();
  // Starts strt() anew: each flight is a routine of its own, started again when the last one ends.
  void start_flight();
};

}  // namespace game
