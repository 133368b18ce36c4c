/*
 * Plays the animation on the pressed object's child 0 and stops it from a routine two seconds
 * later, after reporting achievement progress when a key is set.
 */
#include "game/props/Phone.h"

#include "engine/anim/Animation.h"
#include "engine/core/Children.h"
#include "engine/core/Guard.h"
#include "game/rewards/AchievementUpdater.h"

namespace game {

void Phone::reflect(engine::TypeBuilder<Phone>& t) {
  t.field("operation", &Phone::operation)
      .field("achievement", &Phone::achievement)
      .field("rest_receiver", &Phone::rest_receiver)
      .field("guard_steps", &Phone::guard_steps);
}

void Phone::ring(engine::Behaviour& controller, engine::SceneObject& phone) {
  if (!achievement.empty()) (*AchievementUpdater::Instance)->Add(achievement, 50);
  engine::child_component<engine::Animation>(phone, 0).play();
  start_routine(stop(engine::Ref<engine::Behaviour>(&controller), engine::Ref<engine::SceneObject>(&phone)), "StopReceiver");
}

engine::Routine<> Phone::stop(engine::Ref<engine::Behaviour> controller, engine::Ref<engine::SceneObject> phone) {
  co_await engine::seconds(2);
  const auto step = [&] {
    engine::SceneObject& receiver = engine::child_at(*phone, 0);
    receiver.get<engine::Animation>().stop();
    if (rest_receiver) receiver.transform().set_local_euler_angles({0.f, 0.f, 0.f});
  };
  // The controller is tested only now, two seconds after the press. With an empty reference, or
  // with guard_steps off, the same step runs unguarded, so the receiver is stopped on either path.
  if (guard_steps && controller) engine::guarded(*controller, "UnlockThisRoom", step);
  else step();
}

}  // namespace game
