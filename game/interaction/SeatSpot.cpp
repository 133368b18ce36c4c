/*
 * Both kinds of contact lead to `land`, which poses a character by showing one of its first three
 * children and hiding the other two. Landing again just sets the same pose.
 */
#include "game/interaction/SeatSpot.h"

#include "game/interaction/SceneHelpers.h"
#include "game/panel/characterbg_script.h"

namespace game {

namespace {
constexpr glm::vec3 posed_scale{0.6f, 0.6f, 0.6f};
}

void SeatSpot::on_trigger_enter_2d(engine::Collider2D& other) { land(other.object()); }

void SeatSpot::on_collision_enter_2d(const engine::Collision2D& c) {
  if (engine::SceneObject* other = c.object.get()) land(*other);
}

void SeatSpot::land(engine::SceneObject& other) {
  // A characterbg_script marks a character still in the panel, which must not change pose.
  if (!other.compare_tag("character") || other.get_component<characterbg_script>()) return;
  if (object().name() == "standCol") {
    show_child(other, 0, false);
    show_child(other, 1, false);
    show_child(other, 2, true);
    other.transform().set_local_scale(posed_scale);
    return;
  }
  // Child 1 is the seated pose and child 2 the standing one; a character lacking any of the three
  // makes show_child throw.
  show_child(other, 0, false);
  show_child(other, 1, true);
  show_child(other, 2, false);
  other.transform().set_local_scale(posed_scale);
  if (object().name() == "PationtChair") {
    // This chair also shows two extra parts inside the seated pose.
    const engine::SceneObject& seated = child_of(other, 1);
    show_child(seated, 0, true);
    show_child(seated, 1, true);
  }
}

}  // namespace game
