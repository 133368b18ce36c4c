#pragma once
// A rotation set up in the scene: to (or from) `EndingRotation` with the given time, curve, delay
// and loop, when the scene starts.

#include "engine/anim/Tweens.h"
#include "engine/core/Registry.h"
#include "game/interaction/TweenTarget.h"

namespace game {

class TweenRotateHelper : public engine::Behaviour {
 public:
  engine::Ease EaseType = engine::Ease::linear;
  engine::LoopType loopType = engine::LoopType::none;
  RotateTween toTransform = RotateTween::RotateTo;
  glm::vec3 EndingRotation{0.f};
  float time = 1;
  float delay = 0;

  static void reflect(engine::TypeBuilder<TweenRotateHelper>& t);
  void start() override;
};

}  // namespace game
