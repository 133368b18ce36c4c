/*
 * Each frame moves the object along its own x axis as turned by its rotation, so a tilted object
 * travels at a slant and a negative xValue drives it backwards. A tap moves nothing itself: it
 * sets xValue for the next update and switches the wheels.
 */
#include "game/interaction/DriftAcross.h"

#include "engine/core/Children.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/interaction/RotateItem.h"

namespace game {

namespace {
constexpr int car_speed = 4;

// The wheels are found by position: children 0 and 1 of the car.
void set_wheels_turning(engine::SceneObject& car, bool on) {
  for (int i = 0; i < 2; ++i)
    for (RotateItem* r : engine::child_at(car, i).get_components<RotateItem>()) r->set_enabled(on);
}
}  // namespace

void DriftAcross::reflect(engine::TypeBuilder<DriftAcross>& t) {
  t.field("xValue", &DriftAcross::xValue).field("RepositionValue", &DriftAcross::RepositionValue).field("isRunning", &DriftAcross::isRunning);
}

void DriftAcross::update() {
  const glm::vec3 along = transform().rotation() * glm::vec3(1, 0, 0);
  transform().set_position(transform().position() + along * (engine::Time::delta_time() * static_cast<float>(xValue)));
}

void DriftAcross::on_trigger_enter_2d(engine::Collider2D& other) {
  if (!other.object().compare_tag("cloud")) return;
  // Height is kept, while z is forced to 0.
  transform().set_position({static_cast<float>(RepositionValue), transform().position().y, 0});
}

void DriftAcross::on_mouse_down() {
  if (object().name() == "Cloud") return;
  if (isRunning) {
    xValue = 0;
    set_wheels_turning(object(), false);
  } else {
    set_wheels_turning(object(), true);
    // Replaces whatever speed the scene gave: "Car1" gets -4, other cars 4.
    xValue = object().name() == "Car1" ? -car_speed : car_speed;
  }
  isRunning = !isRunning;
}

}  // namespace game
