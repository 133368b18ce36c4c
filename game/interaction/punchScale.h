#pragma once
// A jelly bounce: the scale is punched by (`x`, `y`) over `time` seconds, again and again.

#include "engine/core/Registry.h"

namespace game {

class punchScale : public engine::Behaviour {
 public:
  float x = 0;
  float y = 0;
  float time = 1;

  static void reflect(engine::TypeBuilder<punchScale>& t);
  void start() override;
};

}  // namespace game
