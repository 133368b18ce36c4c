/*
 * Turns two hands by a fixed angle per frame while `isActive` is set. `Activeclock` flips that
 * flag; switching on also records progress and plays the sound, switching off stops it.
 */
#include "game/interaction/Clock.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/interaction/Progress.h"

namespace game {

namespace {
// Degrees a frame (not a second), clockwise.
constexpr float minute_turn = -0.5f;
// Half the minute hand's rate: over 120 frames the minute hand turns 60 degrees and this one 30.
constexpr float hour_turn = -0.25f;

void turn(const engine::Ref<engine::SceneObject>& hand, float degrees) {
  engine::SceneObject* o = hand.get();
  // Each hand is checked on its own, so one that is missing does not keep the other from turning.
  if (!o) return;
  glm::vec3 e = o->transform().local_euler_angles();
  e.z += degrees;
  o->transform().set_local_euler_angles(e);
}
}  // namespace

void Clock::reflect(engine::TypeBuilder<Clock>& t) {
  t.field("MinuteNeedle", &Clock::MinuteNeedle).field("HoursNeedle", &Clock::HoursNeedle).field("isActive", &Clock::isActive);
  t.op("Activeclock", &Clock::Activeclock);
}

void Clock::start() {
  // Overrides a value set in the scene, so the clock stands still until the first tap.
  isActive = false;
  if (!MinuteNeedle || !HoursNeedle) engine::log::warningf("{}: a hand of the clock is not set; it does not turn", describe());
}

void Clock::update() {
  if (!isActive) return;
  turn(MinuteNeedle, minute_turn);
  turn(HoursNeedle, hour_turn);
}

void Clock::Activeclock() {
  isActive = !isActive;
  if (isActive) {
    add_progress(*this, "clock", 50);
    object().get<engine::AudioSource>().play();
  } else {
    object().get<engine::AudioSource>().stop();
  }
}

}  // namespace game
