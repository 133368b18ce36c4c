#pragma once
// Keeps the eating scene's table laid: a food eaten away (tag "food", hidden by a mouth's
// `Eating`) comes back to the spot it started on a few seconds later, popping up with a cheerful
// sound; a "cup" shown empty fills again where it stands, with its own pouring sound and a little
// bounce. Nothing comes back while the child still holds it: it waits for the release.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class FoodRefill : public engine::Behaviour {
 public:
  float refill_seconds = 4.f;               // from the moment it is emptied
  engine::Ref<engine::AudioSource> popSound;  // the food's cue

  static void reflect(engine::TypeBuilder<FoodRefill>& t);
  // Takes every active "food" of the scene and its spot (parent, place, size, turn, order) and
  // the "cup" with its full look.
  void start() override;
  // After the frame's routines, so a food hidden by its last bite is seen in the same frame.
  void late_update() override;

  // Seconds until the thing is back, or a negative number while it is not waiting (tests).
  double waiting_seconds(const engine::SceneObject& o) const;

 private:
  struct Spot {
    engine::Ref<engine::SceneObject> item;
    engine::Ref<engine::SceneObject> parent;
    glm::vec3 local_position{0.f};
    glm::vec3 local_scale{1.f};
    glm::vec3 local_euler{0.f};
    int sibling = 0;
    double due = -1;  // game time it comes back; < 0 while it is not emptied
  };
  bool carried(const engine::SceneObject& o) const;
  void lay(Spot& s);
  void fill(engine::SceneObject& cup);

  std::vector<Spot> spots_;
  engine::Ref<engine::SceneObject> cup_;
  engine::Sprite full_cup_;
  double cup_due_ = -1;
};

}  // namespace game
