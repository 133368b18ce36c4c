/*
 * Sorts what touches a trigger zone by tag. Things tagged as bakeable are counted in and out while
 * the kitchen's oven is open; other things are turned into triggers so that they drop through, and
 * become solid again on leaving. The enter, stay and exit hooks share the counter and the stay
 * flag, which start resets.
 */
#include "game/rooms/ovenCollider.h"

#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/rooms/Kitchen.h"

namespace game {

engine::Ref<ovenCollider> ovenCollider::Instance;

namespace {
constexpr const char* place = "UnlockThisRoom";

bool bakeable(const engine::SceneObject& o) { return o.compare_tag("Item") || o.compare_tag("food"); }

// Read afresh at each crossing, so the count depends on the door at that moment.
bool oven_open() { return Kitchen::instance()->ovenopen; }

// Something that does not belong in the oven passes through it.
void let_fall(engine::Collider2D& other) {
  // A trigger no longer blocks other bodies, and the gravity scale of 1 pulls the object down if
  // it has a Rigidbody2D.
  other.set_trigger(true);
  if (auto* body = other.object().get_component<engine::Rigidbody2D>()) body->set_gravity_scale(1.f);
}
}  // namespace

void ovenCollider::reflect(engine::TypeBuilder<ovenCollider>& t) {
  t.field("itemCounter", &ovenCollider::itemCounter).field("stay", &ovenCollider::stay);
  t.hook<engine::Hook::on_trigger_enter_2d>(engine::guard_at(place))
      .hook<engine::Hook::on_trigger_stay_2d>(engine::guard_at(place))
      .hook<engine::Hook::on_trigger_exit_2d>(engine::guard_at(place));
}

void ovenCollider::start() {
  Instance = this;
  stay = false;
  itemCounter = 0;
}

void ovenCollider::on_trigger_enter_2d(engine::Collider2D& other) {
  if (bakeable(other.object())) {
    if (oven_open()) {
      // Two items entering an open oven give 2; if one then leaves while it is shut, the count
      // stays 2.
      ++itemCounter;
      engine::log::info(std::to_string(itemCounter));
    }
    return;
  }
  stay = true;
  let_fall(other);
  engine::log::info("true");
}

void ovenCollider::on_trigger_stay_2d(engine::Collider2D& other) {
  const engine::SceneObject& o = other.object();
  if (bakeable(o) || o.compare_tag("surface")) return;
  engine::log::info("false");
  // The flag is no count: when one of two foreign objects leaves, exit clears it, and the next
  // stay call for the other sets it again.
  stay = true;
  let_fall(other);
}

void ovenCollider::on_trigger_exit_2d(engine::Collider2D& other) {
  if (bakeable(other.object())) {
    if (oven_open()) --itemCounter;
    return;
  }
  engine::log::info("false");
  stay = false;
  other.set_trigger(false);
}

}  // namespace game
