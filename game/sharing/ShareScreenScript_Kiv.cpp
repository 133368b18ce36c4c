#include "game/sharing/ShareScreenScript_Kiv.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "game/sharing/GeneralScript.h"
#include "game/shell/ParentalGate.h"

namespace game {

void ShareScreenScript_Kiv::reflect(engine::TypeBuilder<ShareScreenScript_Kiv>& t) {
  t.field("hideWhileCapturing", &ShareScreenScript_Kiv::hideWhileCapturing);
  t.op("ShareScreenShot", &ShareScreenScript_Kiv::ShareScreenShot);
}

void ShareScreenScript_Kiv::ShareScreenShot() {
  if (!*GeneralScript::_instance) {
    engine::log::warning("Share: there is no GeneralScript in this scene, so nothing is shared");
    return;
  }
  // The picture leaves the game only once a grown-up has passed the gate. It is taken after the
  // gate has closed, so it shows the room without it.
  engine::Ref<ShareScreenScript_Kiv> self(this);
  ParentalGate::ask([self] {
    GeneralScript* sharer = GeneralScript::_instance->get();
    if (!self || !sharer) {
      engine::log::warning("Share: the room was left before the gate was answered, so nothing is shared");
      return;
    }
    sharer->TakeScreenShot(self->hideWhileCapturing, {});
  });
}

}  // namespace game
