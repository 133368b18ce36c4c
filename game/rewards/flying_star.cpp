/*
 * Runs the flying star as a chain of routines: strt waits, starts the particles and a path tween,
 * rests, then starts the next strt. The tween runs on its own, so the routine's waits must match
 * the flight time.
 */
#include "game/rewards/flying_star.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Random.h"

namespace game {

void flying_star::reflect(engine::TypeBuilder<flying_star>& t) {
  t.field("paths", &flying_star::paths).field("randomno", &flying_star::randomno);
  t.routine("strt", &flying_star::strt);
  t.op("stop", &flying_star::stop);
}

void flying_star::draw_index() { randomno = engine::Random::range(0, static_cast<int>(paths.size())); }

void flying_star::start() {
  draw_index();
  start_flight();
}

void flying_star::start_flight() { start_routine(strt(), "strt"); }

engine::Routine<> flying_star::strt() {
  co_await engine::seconds(wait_seconds);
  auto* particles = object().get_component_in_children<engine::ParticleSystem>();
  if (particles) particles->play();
  // The upper bound is exclusive: range(1, 5) gives 1 to 4, matching "star_path1" to "star_path4".
  const int route = engine::Random::range(1, route_count + 1);
  engine::TweenOptions o;
  o.duration = flight_seconds;
  o.ease = engine::Ease::linear;
  o.path_from_current = false;  // the routes start off screen: no leg across the room to reach them
  engine::tween::move_along_path(object(), "star_path" + std::to_string(route), o);
  // A tap on the star pauses its tween (star_gotopos::flyingstar_press), so the object is resumed
  // for the new flight.
  engine::tween::resume(object());
  co_await engine::seconds(rest_seconds);
  draw_index();
  if (particles) particles->stop();
  start_flight();
}

// Ends the current tween only; the strt routine is not stopped here and goes on to the next
// flight.
void flying_star::stop() { engine::tween::stop(object()); }

}  // namespace game
