/*
 * Loads the active build index again, which starts the current scene afresh, and passes the item
 * reset on to the shared helper.
 */
#include "game/shell/reloadscene.h"

#include "engine/core/SceneManager.h"
#include "game/shell/SceneSteps.h"

namespace game {

void reloadscene::reflect(engine::TypeBuilder<reloadscene>& t) {
  t.op("reload", &reloadscene::reload).op("reset_item", &reloadscene::reset_item);
}
void reloadscene::reload() { engine::SceneManager::load_scene(engine::SceneManager::active_build_index()); }
void reloadscene::reset_item() { reset_button(*this); }

}  // namespace game
