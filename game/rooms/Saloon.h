#pragma once
// The hair saloon's room controller: doors, tape recorder, sinks, tea, phone, lights and frame
// forwarded to their props, plus the saloon's own plant, hair machine and vacuum cleaner.

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class Saloon : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> HairMachineSmoke;
  engine::Ref<engine::SceneObject> dust;
  std::vector<engine::Sprite> plants;

  static void reflect(engine::TypeBuilder<Saloon>& t);
  void start() override;

  // The saloon's own presses; the others forward to its props (see reflect).
  void Plant();
  void HairMachine();
  void VacumeCleaner();
};

}  // namespace game
