#pragma once
// The bin: a prop that enters it is swallowed (with the bin's own sound, when it has one). A
// character is never thrown away: once let go inside the bin it goes back to its place in the
// character panel's list, with the panel's cue. Parts of a thing (a character's mouth zone) are
// never taken on their own.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

class Bin : public engine::Behaviour {
 public:
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  void on_trigger_stay_2d(engine::Collider2D& other) override;

 private:
  void take_back(engine::SceneObject& character);
};

}  // namespace game
