/*
 * Marks its own object to survive scene changes when it starts.
 */
#include "game/shell/BgSoundScript.h"

#include "engine/core/World.h"

namespace game {

void BgSoundScript::start() { engine::dont_destroy_on_load(&object()); }

}  // namespace game
