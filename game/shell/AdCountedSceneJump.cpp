/*
 * Offers scenes a tap operation that advances the ad sequence before it asks for the scene, so the
 * step never depends on the load.
 */
#include "game/shell/AdCountedSceneJump.h"

#include "engine/core/SceneManager.h"
#include "game/shell/SceneSteps.h"

namespace game {

void AdCountedSceneJump::reflect(engine::TypeBuilder<AdCountedSceneJump>& t) {
  t.op("Ontaptochangescene", &AdCountedSceneJump::Ontaptochangescene);
}
void AdCountedSceneJump::Ontaptochangescene(int index) {
  step_ad_sequence();
  engine::SceneManager::load_scene(index);
}

}  // namespace game
