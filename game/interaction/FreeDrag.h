#pragma once
// A prop that follows the finger freely, at the offset where it was pressed; the cursor hides while it is held.
// Scenes name it "Drag".

#include "game/interaction/FingerDrag.h"

namespace game {

class FreeDrag : public FingerDrag {
 public:
  FreeDrag() : FingerDrag(true) {}

  static void reflect(engine::TypeBuilder<FreeDrag>& t);

 protected:
  glm::vec3 pointer_world() const override;
};

}  // namespace game
