/*
 * Passes a button press on to the scene's GeneralScript together with the objects to hide.
 */
#include "game/sharing/ShareScreenScript_Kiv.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "game/sharing/GeneralScript.h"

namespace game {

void ShareScreenScript_Kiv::reflect(engine::TypeBuilder<ShareScreenScript_Kiv>& t) {
  t.field("hideWhileCapturing", &ShareScreenScript_Kiv::hideWhileCapturing);
  t.op("ShareScreenShot", &ShareScreenScript_Kiv::ShareScreenShot);
}

void ShareScreenScript_Kiv::ShareScreenShot() {
  GeneralScript* sharer = GeneralScript::_instance.get();
  // The sharer is looked up on each press, so a scene without one gives a warning instead of a
  // call through null.
  if (!sharer) {
    engine::log::warning("Share: there is no GeneralScript in this scene, so nothing is shared");
    return;
  }
  sharer->TakeScreenShot(hideWhileCapturing, {});
}

}  // namespace game
