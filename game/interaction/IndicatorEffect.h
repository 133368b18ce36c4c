#pragma once
// A pointer that bobs: 0.1 s after the scene starts it moves by (`xAxis`, `yAxis`) world units
// in `time` seconds and back, again and again.

#include "engine/core/Registry.h"

namespace game {

class IndicatorEffect : public engine::Behaviour {
 public:
  float xAxis = 0;
  float yAxis = 0;
  float time = 1;

  static void reflect(engine::TypeBuilder<IndicatorEffect>& t);
  void start() override;
};

}  // namespace game
