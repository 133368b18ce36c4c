/*
 * Counts the scene change on the ad sequence, then loads the given index; the count must succeed
 * for the load to happen.
 */
#include "game/shell/taptochangescene1.h"

#include "engine/core/SceneManager.h"
#include "game/shell/SceneSteps.h"

namespace game {

void taptochangescene1::reflect(engine::TypeBuilder<taptochangescene1>& t) {
  t.op("Ontaptochangescene", &taptochangescene1::Ontaptochangescene);
}
void taptochangescene1::Ontaptochangescene(int index) {
  step_ad_sequence();
  engine::SceneManager::load_scene(index);
}

}  // namespace game
