/*
 * Calls the registration of each engine part in turn, then the game's; main runs it before dumping
 * defaults or starting the engine.
 */
#include "Types.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/Audio.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Ui.h"
#include "game/Register.h"

void register_types() {
  engine::ui::register_all();
  engine::register_anim_types();
  engine::register_audio_types();
  engine::register_physics_types();
  engine::register_media_types();
  game::register_all();
}
