/*
 * Fills a cup by a timed pour. Contact with an object named "cup" stores its image in `Cup`;
 * `Coffeef` shows the stream and starts `TeaComplete`, which swaps in the full sprite and hides
 * the stream. `start` has to set `Tea` before the first tap.
 */
#include "game/interaction/Coffee.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "game/interaction/SceneHelpers.h"
#include "game/interaction/Progress.h"

namespace game {

namespace {
constexpr double pour_seconds = 3.0;
constexpr glm::vec3 cup_scale{0.7f, 0.7f, 0.5f};
}  // namespace

void Coffee::reflect(engine::TypeBuilder<Coffee>& t) {
  t.field("Cup", &Coffee::Cup).field("FillCup", &Coffee::FillCup).field("EmptyCup", &Coffee::EmptyCup);
  t.op("Coffeef", &Coffee::Coffeef);
  t.routine("TeaComplete", &Coffee::TeaComplete);
}

// Taken once, before any cup arrives: a cup made first sibling moves the stream from index 1 to 2,
// so a later lookup would find another child.
void Coffee::start() { Tea = &child_of(object(), 1); }

void Coffee::on_collision_enter_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  if (!other || other->name() != "cup") return;
  auto& image = other->get<engine::ui::Image>();
  image.sprite = EmptyCup;
  other->transform().set_parent(&object(), true);
  other->transform().set_as_first_sibling();
  other->transform().set_local_scale(cup_scale);
  Cup = &image;
}

void Coffee::on_collision_stay_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  // Renewed while contact lasts, so with two cups touching, the one reported last gets filled.
  if (other && other->name() == "cup") Cup = &other->get<engine::ui::Image>();
}

void Coffee::Coffeef() {
  add_progress(*this, "tea", 50);
  engine::SceneObject& tea = *Tea;
  tea.set_active(true);
  if (!Cup) {
    engine::log::warningf("{}: no cup has reached the machine; nothing is filled", describe());
    // The stream still stops after the pour instead of running on under the empty spout.
    start_routine(TeaComplete(), "TeaComplete");
    return;
  }
  // Emptied at once, so a cup still full from an earlier pour is seen to fill again.
  Cup->sprite = EmptyCup;
  tea.get<engine::Animation>().play();
  start_routine(TeaComplete(), "TeaComplete");
}

engine::Routine<> Coffee::TeaComplete() {
  co_await engine::seconds(pour_seconds);
  // Both references are checked again, since cup or stream may be gone after the wait.
  if (engine::ui::Image* cup = Cup.get()) cup->sprite = FillCup;
  if (engine::SceneObject* tea = Tea.get()) tea->set_active(false);
}

}  // namespace game
