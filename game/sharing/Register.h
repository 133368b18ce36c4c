#pragma once
// Registers the sharing behaviours.

namespace game::sharing {

void register_types();

}  // namespace game::sharing
