#pragma once
// The kitchen: cupboard doors, a bathroom door, the small oven, tape recorder, tea and sink, plus
// its own big oven, which bakes what lies inside while it is closed. The one room controller with a
// single instance: the oven zone reads through it whether the oven is open.

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class Kitchen : public engine::Behaviour {
 public:
  // The live kitchen; empty outside the kitchen scene.
  static engine::Ref<Kitchen> instance() { return *Instance; }

  engine::Sprite ovenClose, ovenOpen;
  bool ovenopen = false;  // from the scene: whether the big oven starts open
  engine::Ref<engine::SceneObject> ovenParticles;
  engine::Ref<engine::SceneObject> OvenCol;

  static void reflect(engine::TypeBuilder<Kitchen>& t);
  void start() override;

  // The kitchen's own press; the others forward to its props (see reflect).
  void Oven();

 private:
  static engine::PerRuntime<engine::Ref<Kitchen>> Instance;
};

}  // namespace game
