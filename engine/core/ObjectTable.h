#pragma once
// Internal: the slot table that handles resolve through (the resolving side is public, in Object.h).

#include <cstddef>

#include "engine/core/Object.h"

namespace engine::detail {

// Gives `object` a slot; its handle resolves to it until unregister_object.
Handle register_object(Object* object);
// Frees the slot: every handle to it resolves to nullptr from now on.
void unregister_object(Handle h);
// Objects holding a slot now.
std::size_t live_object_count();

}  // namespace engine::detail
