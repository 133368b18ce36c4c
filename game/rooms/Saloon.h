#pragma once
// The hair saloon's room controller: doors (forwarded to its door props), tape recorder, sinks, tea, phone, lights, plant and
// frame, plus the saloon's own hair machine and vacuum cleaner.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

class Saloon : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> HairMachineSmoke;
  engine::Ref<engine::SceneObject> dust;
  std::vector<engine::Sprite> plants;

  static void reflect(engine::TypeBuilder<Saloon>& t);
  void start() override;

  void Door1();
  void Door2();
  void Door3();
  void Door4();
  void BathDoor23();
  void Door1n(engine::SceneObject* go);
  void Door2n(engine::SceneObject* go);
  void Door3n(engine::SceneObject* go);
  void Door4n(engine::SceneObject* go);
  void BathDoor23n(engine::SceneObject* go);
  void tap();
  void sink();
  void sink2();
  void Coffee();
  void Phone();
  void Light();
  void Light1();
  void Plant();
  void ChangeFrame1();
  void HairMachine();
  void VacumeCleaner();
  void ToSelection();

  engine::Routine<> chk();
};

}  // namespace game
