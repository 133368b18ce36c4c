/*
 * Moves the car as a small state machine stepped by update. isStart gates the motion, left and
 * right tell which leg is running, and the sign of the x scale must agree with the leg. StartCar
 * switches driving and smoke together, while the two sound operations share playhorn and leave the
 * motion alone.
 */
#include "game/interaction/MoveLeftRight.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace game {

namespace {
// Per update, not per second: at 60 updates a second a wheel turns 300 degrees a second, whatever
// MovingSpeed is.
constexpr float wheel_degrees_per_frame = 5.f;
constexpr float horn_seconds = 5.f;
// The one scene in which the car starts by itself.
constexpr const char* self_starting_scene = "2.Selection";

void turn_wheel(const engine::Ref<engine::SceneObject>& wheel) {
  if (engine::SceneObject* w = wheel.get()) {
    glm::vec3 e = w->transform().local_euler_angles();
    e.z += wheel_degrees_per_frame;
    w->transform().set_local_euler_angles(e);
  }
}
}  // namespace

void MoveLeftRight::reflect(engine::TypeBuilder<MoveLeftRight>& t) {
  t.field("Left_X_Pos", &MoveLeftRight::Left_X_Pos).field("Right_X_Pos", &MoveLeftRight::Right_X_Pos);
  t.field("tempScale", &MoveLeftRight::tempScale).field("MovingSpeed", &MoveLeftRight::MovingSpeed);
  t.field("tyre1", &MoveLeftRight::tyre1).field("tyre2", &MoveLeftRight::tyre2).field("Smoke", &MoveLeftRight::Smoke);
  t.field("left", &MoveLeftRight::left).field("right", &MoveLeftRight::right).field("isStart", &MoveLeftRight::isStart);
  t.field("carHorn", &MoveLeftRight::carHorn).field("playhorn", &MoveLeftRight::playhorn);
  t.op("StartCar", &MoveLeftRight::StartCar).op("PlayCarHorn", &MoveLeftRight::PlayCarHorn);
  t.op("PlayCrabSound", &MoveLeftRight::PlayCrabSound);
}

void MoveLeftRight::start() {
  if (engine::SceneManager::active_scene_name() == self_starting_scene) StartCar();
}

// A toggle: a second call halts the car where it stands, and a third resumes the same leg, since
// left and right are kept.
void MoveLeftRight::StartCar() {
  isStart = !isStart;
  if (engine::ParticleSystem* smoke = Smoke.get()) {
    if (isStart) smoke->play();
    else smoke->stop();
  }
}

void MoveLeftRight::update() {
  if (!isStart) return;
  turn_wheel(tyre1);
  turn_wheel(tyre2);
  const float step = MovingSpeed * engine::Time::delta_time();
  if (left) {
    const glm::vec3 p = transform().local_position();
    const glm::vec3 s = transform().local_scale();
    // The left leg needs a positive x scale. At the end of the way, or with the wrong sign, the
    // car turns instead of moving. The new scale is the negated tempScale, so tempScale must match
    // the current facing: 1 becomes -1 here and 1 again at the right end.
    if (s.x > 0 && p.x > Left_X_Pos) {
      transform().set_local_position({p.x - step, p.y, 0});
    } else {
      tempScale = -tempScale;
      left = false;
      right = true;
      transform().set_local_scale({tempScale, s.y, s.z});
    }
  }
  // Not an else: after a turn at the left end this block runs in the same update and can take the
  // first step right.
  if (right) {
    const glm::vec3 p = transform().local_position();
    const glm::vec3 s = transform().local_scale();
    if (s.x < 0 && p.x < Right_X_Pos) {
      transform().set_local_position({p.x + step, p.y, 0});
    } else {
      tempScale = -tempScale;
      left = true;
      right = false;
      transform().set_local_scale({tempScale, s.y, s.z});
    }
  }
}

// Starting the horn schedules this same operation, which then finds playhorn set and takes the
// stop branch. An early tap cancels the pending call, which would otherwise find playhorn cleared
// and honk again.
void MoveLeftRight::PlayCarHorn() {
  const bool was_playing = playhorn;
  playhorn = !playhorn;
  if (was_playing) {
    cancel_invoke("PlayCarHorn");
    if (carHorn) carHorn->stop();
  } else {
    if (carHorn) carHorn->play();
    invoke("PlayCarHorn", horn_seconds);
  }
}

// The same toggle without the timer; playhorn flips even when there is no source to play.
void MoveLeftRight::PlayCrabSound() {
  const bool was_playing = playhorn;
  playhorn = !playhorn;
  if (!carHorn) return;
  if (was_playing) carHorn->stop();
  else carHorn->play();
}

}  // namespace game
