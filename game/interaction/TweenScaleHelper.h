#pragma once
// A scale set up in the scene that plays every time its object is shown: to (or from) x, y of
// `EndPoint` with the given time, curve, delay and loop. Hiding the object shrinks it to nothing,
// so the next showing grows it from scale 0 (pop-up panels).

#include "engine/anim/Tweens.h"
#include "engine/core/Registry.h"
#include "game/interaction/TweenTarget.h"

namespace game {

class TweenScaleHelper : public engine::Behaviour {
 public:
  engine::Ease EaseType = engine::Ease::linear;
  engine::LoopType loopType = engine::LoopType::none;
  ScaleTween toTransform = ScaleTween::ScaleTo;
  glm::vec3 EndPoint{1.f};
  float time = 1;
  float delay = 0;

  static void reflect(engine::TypeBuilder<TweenScaleHelper>& t);
  void on_enable() override;
  void on_disable() override;

 private:
  engine::TweenId tween_ = 0;
};

}  // namespace game
