#pragma once
// The dentist's surgery: doors, sink, tea, phone, standing lamp, plant, two frames, air conditioner
// and bottle forward to their props; its own are the bathroom door with its fixed poses and the two
// curtains that narrow and widen.

#include <glm/vec3.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class Dentist : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> curtainParent;
  engine::Ref<engine::SceneObject> curtains;
  // The scrolling room the props stand in: the bathroom door's fixed poses are taken in the room
  // as it stands when the scene starts, so the door stays in its doorway when the room is scrolled.
  engine::Ref<engine::SceneObject> room;

  static void reflect(engine::TypeBuilder<Dentist>& t);
  void start() override;

  // The surgery's own presses; the others forward to its props (see reflect).
  void BathDoor23();
  void Curtain();
  void Curtain2();

  // Read by tests and tools: the curtain states (private in spirit: nothing else sets them).
  bool isCurtain = false, isCurtain2 = false;

 private:
  glm::vec3 room_start_{0.f};
  glm::vec3 room_shift() const;
};

}  // namespace game
