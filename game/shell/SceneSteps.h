#pragma once
// Steps shared by the scene-flow behaviours.

namespace game {

// Finds "ad_sequence" and counts one scene change on it; throws when the object is missing.
void step_ad_sequence();

}  // namespace game
