/*
 * Watches a set of foods and one cup each frame and restores them some time after they are
 * emptied. start() takes the snapshot that later steps compare with or restore. late_update() sets
 * a due time when it first sees a thing emptied, and calls lay() or fill() once that time has
 * passed and the thing is not being dragged. A negative due time means nothing is pending.
 */
#include "game/rooms/FoodRefill.h"

#include <algorithm>

#include "engine/anim/Tweens.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/interaction/DragAndDrop.h"
#include "game/rooms/Eating.h"

namespace game {

namespace {
constexpr glm::vec3 pop_from{0.2f, 0.2f, 1.f};  // the food grows back from this size
constexpr float pop_seconds = 0.45f;
constexpr glm::vec3 cup_punch{0.25f, 0.25f, 0.f};
constexpr float cup_punch_seconds = 0.4f;
}  // namespace

void FoodRefill::reflect(engine::TypeBuilder<FoodRefill>& t) {
  t.field("refill_seconds", &FoodRefill::refill_seconds).field("popSound", &FoodRefill::popSound);
}

void FoodRefill::start() {
  for (engine::SceneObject* food : engine::SceneObject::find_objects_with_tag("food")) {
    engine::Transform& tr = food->transform();
    spots_.push_back({food, food->parent(), tr.local_position(), tr.local_scale(), tr.local_euler_angles(), tr.sibling_index()});
  }
  if (engine::SceneObject* cup = engine::SceneObject::find("cup"))
    if (auto* image = cup->get_component<engine::ui::Image>()) {
      cup_ = cup;
      full_cup_ = image->sprite;
    }
}

bool FoodRefill::carried(const engine::SceneObject& o) const {
  const DragAndDrop* drag = DragAndDrop::Instance();
  return drag && drag->draggingItem && drag->draggedObject.get() == &o;
}

void FoodRefill::late_update() {
  const double now = engine::Time::time();
  for (Spot& s : spots_) {
    engine::SceneObject* food = s.item.get();
    if (!food || food->active_self()) continue;
    if (s.due < 0) {
      // A mouth that touched the food twice may still be biting it for one more run of bites:
      // it comes back only once every run has ended.
      const double bites = Eating::bite_seconds * (food->transform().child_count() + 2);
      // With the default 4 s, a food with 3 children needs 0.2 * (3 + 2) = 1 s of bites, so the 4
      // s win. The bites decide from 19 children up: 0.2 * 21 = 4.2 s.
      s.due = now + std::max(static_cast<double>(refill_seconds), bites);
    }
    // A held food keeps its passed due time, so it returns in the first frame after the release
    // without a new wait.
    if (now >= s.due && !carried(*food)) {
      engine::guarded(*this, engine::place_of(*this, "Refill"), [&] { lay(s); });
      s.due = -1;
    }
  }
  engine::SceneObject* cup = cup_.get();
  if (!cup) return;
  auto* image = cup->get_component<engine::ui::Image>();
  // The look alone tells whether the cup is full, so a cup refilled by other code also drops its
  // pending time.
  if (!image || image->sprite == full_cup_) {
    cup_due_ = -1;
    return;
  }
  if (cup_due_ < 0) cup_due_ = now + refill_seconds;
  if (now >= cup_due_ && cup->active_in_hierarchy() && !carried(*cup)) {
    engine::guarded(*this, engine::place_of(*this, "Refill"), [&] { fill(*cup); });
    cup_due_ = -1;
  }
}

// Back on its spot, whole, at rest, growing back from small.
void FoodRefill::lay(Spot& s) {
  engine::SceneObject& food = *s.item;
  engine::Transform& tr = food.transform();
  // The parent comes first, because the local position, angles and sibling index set next are
  // relative to it.
  if (engine::SceneObject* home = s.parent.get()) tr.set_parent(home, false);
  tr.set_local_position(s.local_position);
  tr.set_local_euler_angles(s.local_euler);
  tr.set_sibling_index(s.sibling);
  for (int i = 0; i < tr.child_count(); ++i) tr.child(i)->set_active(true);
  if (auto* collider = food.get_component<engine::BoxCollider2D>()) collider->set_trigger(false);
  food.set_active(true);
  if (auto* body = food.get_component<engine::Rigidbody2D>()) {
    body->set_velocity({0.f, 0.f});
    body->set_angular_velocity(0.f);
    body->set_gravity_scale(1.f);
  }
  // The tween start is a share of the stored scale: a food of scale (2, 2, 1) pops up from (0.4,
  // 0.4, 1).
  tr.set_local_scale(s.local_scale);
  engine::tween::scale_from(food, s.local_scale * pop_from, {.duration = pop_seconds, .ease = engine::Ease::out_back});
  if (popSound) popSound->play();
  engine::log::infof("FoodRefill: '{}' is back on its spot", food.name());
}

void FoodRefill::fill(engine::SceneObject& cup) {
  cup.get<engine::ui::Image>().sprite = full_cup_;
  engine::tween::punch_scale(cup, cup_punch, cup_punch_seconds);
  if (auto* pour = cup.get_component<engine::AudioSource>()) pour->play();
  else if (popSound) popSound->play();
  engine::log::info("FoodRefill: the cup is full again");
}

double FoodRefill::waiting_seconds(const engine::SceneObject& o) const {
  const double now = engine::Time::time();
  // Clamped at 0, so a thing that is overdue but still held reads as waiting; a negative result
  // would mean it is not.
  if (&o == cup_.get()) return cup_due_ < 0 ? -1 : std::max(0.0, cup_due_ - now);
  for (const Spot& s : spots_)
    if (s.item.get() == &o) return s.due < 0 ? -1 : std::max(0.0, s.due - now);
  return -1;
}

}  // namespace game
