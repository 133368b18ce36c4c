#pragma once
// A prop that is lifted `moveAway` above the finger while held and springs back to where it was
// when let go; it may change its look and drawing order while held.
// Scenes name it "Draging".

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class LiftWhileHeld : public engine::Behaviour {
 public:
  glm::vec3 Initial_posoition{0.f};  // world position at the press, restored at the release
  glm::vec2 offset{0.f};             // prop minus touch at the press, moveAway added to y
  float moveAway = 0.f;              // world units above the finger
  bool check = false;                // held
  engine::Ref<engine::SceneObject> clickOff;  // hidden while held (may be unset)
  engine::Ref<engine::SceneObject> clickOn;   // shown while held (may be unset)
  std::vector<engine::Sprite> spriteToChange;  // none, or [released look, held look]
  bool changeSorting = false;
  int sortingLayer = 0;  // drawing order while held
  int initlsort = 0;     // drawing order before the press

  static void reflect(engine::TypeBuilder<LiftWhileHeld>& t);
  // Rejects a look list that is neither empty nor a pair.
  void on_loaded() override;
  void update() override;

 private:
  void grab();
  void let_go();
};

}  // namespace game
