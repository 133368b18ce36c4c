#include "game/memory/Register.h"

#include "game/memory/RoomMemory.h"

namespace game::memory {

// No scene-facing types: the memory watches every room from a frame hook.
void register_types() { install_room_memory(); }

}  // namespace game::memory
