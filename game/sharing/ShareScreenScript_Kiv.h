#pragma once
// A share button: once a grown-up has passed the parental gate, asks the scene's GeneralScript
// to capture and share the screen.

#include <vector>

#include "engine/core/Registry.h"

namespace game {

class ShareScreenScript_Kiv : public engine::Behaviour {
 public:
  // Objects left out of the picture (the room's buttons); empty: the screen exactly as shown.
  std::vector<engine::Ref<engine::SceneObject>> hideWhileCapturing;

  static void reflect(engine::TypeBuilder<ShareScreenScript_Kiv>& t);
  void ShareScreenShot();
};

}  // namespace game
