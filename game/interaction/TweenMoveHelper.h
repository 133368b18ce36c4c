#pragma once
// A move set up in the scene: to (or from) world x, y of `EndPoint` with the given time, curve,
// delay and loop, when the scene starts. With `playOnce` it does not play at the start; `PlayOnce`
// then slides the object in from `EndPoint`, holds it for `time` and slides it back, at most once
// in a run of the game (a hint that should not nag).

#include <string>

#include "engine/anim/Tweens.h"
#include "engine/core/Registry.h"
#include "game/interaction/TweenTarget.h"

namespace game {

class TweenMoveHelper : public engine::Behaviour {
 public:
  engine::Ease EaseType = engine::Ease::linear;
  engine::LoopType loopType = engine::LoopType::none;
  MoveTween toTransform = MoveTween::MoveTo;
  glm::vec3 EndPoint{0.f};
  float time = 1;
  float delay = 0;
  bool playOnce = false;

  static void reflect(engine::TypeBuilder<TweenMoveHelper>& t);
  void start() override;
  void PlayOnce();
  engine::Routine<> play_once();
};

}  // namespace game
