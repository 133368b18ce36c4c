/*
 * Loads the scene whose build index the caller passes, without touching the ad sequence, and
 * leaves the item reset to the shared helper.
 */
#include "game/shell/taptochangescene.h"

#include "engine/core/SceneManager.h"
#include "game/shell/SceneSteps.h"

namespace game {

void taptochangescene::reflect(engine::TypeBuilder<taptochangescene>& t) {
  t.op("Ontaptochangescene", &taptochangescene::Ontaptochangescene).op("reset_item", &taptochangescene::reset_item);
}
void taptochangescene::Ontaptochangescene(int index) { engine::SceneManager::load_scene(index); }
void taptochangescene::reset_item() { reset_button(*this); }

}  // namespace game
