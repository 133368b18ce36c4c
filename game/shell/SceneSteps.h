#pragma once
// Steps shared by the scene-flow behaviours.

namespace engine {
class Behaviour;
}

namespace game {

// Finds "ad_sequence" and counts one scene change on it; throws when the object is missing.
void step_ad_sequence();

// Disables the button on `self`'s object and puts that object at its parent's origin.
void reset_button(engine::Behaviour& self);

}  // namespace game
