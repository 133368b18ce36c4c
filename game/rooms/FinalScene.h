#pragma once
// The bite rectangle of the eating scene's eating area: a point strictly inside it gets a bite
// mark and the biting sound of "eatingsound".

#include "engine/core/Registry.h"

namespace game {

class FinalScene : public engine::Behaviour {
 public:
  // World units, all bounds exclusive.
  static constexpr float min_x = -2.4f, max_x = 2.4f, min_y = -1.91f, max_y = 0.f;

  static void reflect(engine::TypeBuilder<FinalScene>& t);
  // Places a bite mark at world (x, y) when it lies inside the rectangle; logs either way.
  void AddMask(float x, float y);
};

}  // namespace game
