#include "game/shell/reloadscene.h"

#include "engine/core/SceneManager.h"
#include "game/memory/RoomMemory.h"
#include "game/shell/SceneSteps.h"

namespace game {

void reloadscene::reflect(engine::TypeBuilder<reloadscene>& t) {
  t.op("reload", &reloadscene::reload).op("reset_item", &reloadscene::reset_item);
}
// Playing a room again starts it over: without forgetting what it remembers, the reload would
// bring back the very room the child asked to leave behind.
void reloadscene::reload() {
  memory::start_room_over(engine::SceneManager::active_scene_name());
  engine::SceneManager::load_scene(engine::SceneManager::active_build_index());
}
void reloadscene::reset_item() { reset_button(*this); }

}  // namespace game
