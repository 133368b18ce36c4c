#pragma once
// A car that drives to and fro between local x `Left_X_Pos` and `Right_X_Pos` once started,
// turning round (x scale flipped to `tempScale`) at each end, its wheels turning and its exhaust
// smoking while it drives; a tap honks for 5 s, a second tap stops the horn early.

#include "engine/audio/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class MoveLeftRight : public engine::Behaviour {
 public:
  float Left_X_Pos = 0;
  float Right_X_Pos = 0;
  float tempScale = 1;
  float MovingSpeed = 300;  // local units per second
  engine::Ref<engine::SceneObject> tyre1;
  engine::Ref<engine::SceneObject> tyre2;
  engine::Ref<engine::ParticleSystem> Smoke;
  bool left = true;
  bool right = false;
  bool isStart = false;
  engine::Ref<engine::AudioSource> carHorn;
  bool playhorn = false;

  static void reflect(engine::TypeBuilder<MoveLeftRight>& t);
  void start() override;
  void update() override;

  void StartCar();
  void PlayCarHorn();
  void PlayCrabSound();
};

}  // namespace game
