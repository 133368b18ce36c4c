/*
 * Switches the airflow of a pressed unit on or off, with running choosing which way a press goes.
 */
#include "game/props/AirConditioner.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Children.h"
#include "engine/ui/Image.h"
#include "game/rewards/AchievementUpdater.h"

namespace game {

void AirConditioner::reflect(engine::TypeBuilder<AirConditioner>& t) {
  t.field("operation", &AirConditioner::operation)
      .field("sound", &AirConditioner::sound)
      .field("empty_when_off", &AirConditioner::empty_when_off)
      .field("achievement", &AirConditioner::achievement);
}

void AirConditioner::press(engine::SceneObject& unit) {
  // An empty name means no achievement is reported.
  if (!achievement.empty()) (*AchievementUpdater::Instance)->Add(achievement, 50);
  // Taken from the unit passed in, which need not be the object that holds this behaviour.
  engine::SceneObject& air = engine::child_at(unit, 0);
  if (running) {
    air.get<engine::Animation>().stop();
    if (sound) air.get<engine::AudioSource>().stop();
    if (empty_when_off) air.get<engine::ui::Image>().set_fill_amount(0);
  } else {
    air.get<engine::Animation>().play();
    if (sound) air.get<engine::AudioSource>().play();
  }
  running = !running;
}

}  // namespace game
