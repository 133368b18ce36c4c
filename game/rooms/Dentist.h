#pragma once
// The dentist's surgery: doors and a bathroom door, sink, tea, phone, standing lamp, plant, two
// frames, air conditioner and bottle, plus its own two curtains that narrow and widen.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class Dentist : public engine::Behaviour {
 public:
  engine::Sprite BottleFill, BottleEmpty;
  engine::Ref<engine::SceneObject> curtainParent;
  engine::Sprite happy, sad;
  engine::Ref<engine::SceneObject> curtains;
  // The scrolling room the props stand in: the bathroom door's fixed poses are taken in the room
  // as it stands when the scene starts, so the door stays in its doorway when the room is scrolled.
  engine::Ref<engine::SceneObject> room;

  static void reflect(engine::TypeBuilder<Dentist>& t);
  void start() override;

  // The surgery's own presses; the others forward to its props (see reflect).
  void BathDoor23();
  void Plant();
  void Bottle();
  void Curtain();
  void Curtain2();

  engine::Routine<> chk();

  // Read by tests and tools: the prop states (private in spirit: nothing else sets them).
  bool isBottle = false, isCurtain = false;
  bool isPlant = false, isCurtain2 = false;

 private:
  glm::vec3 room_start_{0.f};
  glm::vec3 room_shift() const;
};

}  // namespace game
