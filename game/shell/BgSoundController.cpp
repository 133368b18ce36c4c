#include "game/shell/BgSoundController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

engine::PerRuntime<engine::Ref<BgSoundController>> BgSoundController::instance;

void BgSoundController::awake() {
  if (BgSoundController* first = instance->get(); first && first != this) {
    // Hidden first, so the copy's own player never starts a second tune for its last frame.
    object().set_active(false);
    engine::destroy(&object());
    return;
  }
  instance = this;
  engine::dont_destroy_on_load(&object());
}

}  // namespace game
