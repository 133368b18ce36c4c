#pragma once
// A prop that slides sideways only: the finger's height never moves it. Multi-touch is off once it starts.
// Scenes name it "Drag1".

#include "game/interaction/FingerDrag.h"

namespace game {

class SideDrag : public FingerDrag {
 public:
  SideDrag() : FingerDrag(false) {}

  static void reflect(engine::TypeBuilder<SideDrag>& t);
  void start() override;

 protected:
  // Only the finger's x counts: every point is taken on the screen row of screenPoint.
  glm::vec3 pointer_world() const override;
};

}  // namespace game
