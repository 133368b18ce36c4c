#include "game/interaction/Coffee.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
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
  if (other && other->name() == "cup") take_cup(*other);
}

void Coffee::on_collision_stay_2d(const engine::Collision2D& c) {
  engine::SceneObject* other = c.object.get();
  // Renewed while contact lasts, so with two cups touching, the one reported last gets filled.
  if (other && other->name() == "cup") Cup = &other->get<engine::ui::Image>();
}

void Coffee::on_trigger_enter_2d(engine::Collider2D& other) {
  engine::SceneObject& o = other.object();
  if (o.name() != "cup" || other.is_trigger()) return;  // a carried cup is a trigger: it only passes
  take_cup(o);
  hold_cup(o);
}

void Coffee::on_trigger_stay_2d(engine::Collider2D& other) {
  engine::SceneObject& o = other.object();
  if (o.name() != "cup" || other.is_trigger()) return;
  if (o.transform().parent() != &object()) take_cup(o);  // let go into the zone while it was carried
  hold_cup(o);
  Cup = &o.get<engine::ui::Image>();
}

void Coffee::take_cup(engine::SceneObject& cup) {
  auto& image = cup.get<engine::ui::Image>();
  image.sprite = EmptyCup;
  cup.transform().set_parent(&object(), true);
  cup.transform().set_as_first_sibling();
  cup.transform().set_local_scale(cup_scale);
  Cup = &image;
}

void Coffee::hold_cup(engine::SceneObject& cup) {
  // Without gravity a body keeps the speed it came in with; stopping it is what makes it stand.
  if (auto* body = cup.get_component<engine::Rigidbody2D>()) {
    body->set_gravity_scale(0.f);
    body->set_velocity({0.f, 0.f});
  }
  // It stands on the machine's "CupSpot" when there is one, else where it was caught.
  for (engine::SceneObject* c : object().transform().children())
    if (c->name() == "CupSpot") {
      cup.transform().set_position(c->transform().position());
      return;
    }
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
