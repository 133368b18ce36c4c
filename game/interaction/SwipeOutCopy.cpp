/*
 * A press arms the item, a swipe in the configured direction creates a copy, and the release
 * either places that copy on the target or throws it away. While the button is held, update looks
 * for the swipe and moves the copy. `objGen` means a press may still produce a copy, `inst` that
 * one has been produced, and `move` refers to the copy in hand. Sideways scrolling of the panel is
 * off during the carry and comes back on release.
 */
#include "game/interaction/SwipeOutCopy.h"

#include <glm/geometric.hpp>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

namespace {
constexpr float throw_force = 10.f;
constexpr glm::vec3 thrown_scale{0.3f, 0.3f, 0.f};
constexpr float thrown_spin_seconds = 0.5f;
constexpr float thrown_lifetime = 1.f;

// Sprites and user-interface graphics keep their drawing order in different components; an object
// without a SpriteRenderer is taken to have a Graphic.
void set_sorting(const engine::SceneObject& o, int order) {
  if (auto* r = o.get_component<engine::ui::SpriteRenderer>()) r->sorting_order = order;
  else o.get<engine::ui::Graphic>().sorting_order = order;
}
}  // namespace

void SwipeOutCopy::reflect(engine::TypeBuilder<SwipeOutCopy>& t) {
  t.field("srct", &SwipeOutCopy::srct)
      .field("itemTemplate", &SwipeOutCopy::itemTemplate)
      .field("up", &SwipeOutCopy::up)
      .field("down", &SwipeOutCopy::down)
      .field("left", &SwipeOutCopy::left)
      .field("right", &SwipeOutCopy::right)
      .field("pos", &SwipeOutCopy::pos)
      .field("scl", &SwipeOutCopy::scl)
      .field("obj", &SwipeOutCopy::obj)
      .field("xG", &SwipeOutCopy::xG)
      .field("xL", &SwipeOutCopy::xL)
      .field("yG", &SwipeOutCopy::yG)
      .field("yL", &SwipeOutCopy::yL)
      .field("particl", &SwipeOutCopy::particl)
      .field("i_layer", &SwipeOutCopy::i_layer);
}

void SwipeOutCopy::start() {
  // Set as if a copy already existed, so no swipe counts until a press clears it.
  inst = true;
  move = nullptr;
}

// Each press starts afresh: the swipe is measured from this point, and one copy may be made.
void SwipeOutCopy::on_pointer_down() {
  firstPressPos = engine::Input::mouse_position();
  objGen = true;
  objDrag = false;
  inst = false;
}

void SwipeOutCopy::on_pointer_up() { srct->horizontal = true; }

void SwipeOutCopy::update() {
  if (engine::Input::get_mouse_button(0)) {
    // Checking before carrying puts a new copy under the finger in the very frame it is made.
    check_swipe();
    carry();
  }
  if (engine::Input::get_mouse_button_up(0)) {
    // The drop must come before `move` is cleared, since it finds the copy through it.
    drop();
    srct->horizontal = true;
    move = nullptr;
    objGen = false;
  }
}

void SwipeOutCopy::check_swipe() {
  // `objGen` goes false once a copy is made, so one press yields at most one.
  if (!objGen || objDrag) return;
  secondPressPos = engine::Input::mouse_position();
  currentSwip = secondPressPos - firstPressPos;
  if (inst) return;
  const float w = static_cast<float>(engine::logical_width / 4);
  const float h = static_cast<float>(engine::logical_height / 4);
  const float length = glm::length(currentSwip);
  // A finger that has not moved gets a zero direction instead of a division by zero, and fails
  // every direction test below.
  const glm::vec2 unit = length > 0.f ? currentSwip / length : glm::vec2(0.f);
  bool pulled = false;
  bool scaled = true;
  // Only one direction applies; if several flags are set, the order down, up, left, right decides.
  if (down) {
    // The pull must be longer than `h` and within 30 degrees of straight down. With h = 200, a
    // swipe of (50, -300) has direction (0.16, -0.99) and passes.
    pulled = currentSwip.y < -h && unit.y < 0 && unit.x > -0.5f && unit.x < 0.5f;
    if (pulled) engine::log::info("down swipe");
  } else if (up) {
    pulled = currentSwip.y < h && unit.y > 0 && unit.x > -0.5f && unit.x < 0.5f;
    if (pulled) engine::log::info("up swipe");
  } else if (left) {
    pulled = currentSwip.y < w && unit.x < 0 && unit.y > -0.5f && unit.y < 0.5f;
    if (pulled) {
      engine::log::info("left swipe");
      objDrag = true;
    }
  } else if (right) {
    engine::log::info("1");
    if (currentSwip.y > -w) {
      engine::log::info("2");
      pulled = unit.x > 0 && unit.y > -1.f && unit.y < 1.f;
      if (pulled) engine::log::info("right swipe");
    }
    // Copies pulled to the right do not get `scl`.
    scaled = false;
  }
  if (!pulled) return;
  inst = true;
  objGen = false;
  engine::SceneObject* copy = engine::instantiate(*itemTemplate);
  copy->set_active(true);  // a template kept hidden in the scene gives copies that show
  // Starting unrotated also fixes the direction in which throw_away later pushes the copy.
  copy->transform().set_euler_angles({0.f, 0.f, 0.f});
  if (scaled) copy->transform().set_local_scale(scl);
  move = copy;
}

void SwipeOutCopy::carry() {
  engine::SceneObject* copy = move.get();
  if (!copy) return;
  const glm::vec2 m = engine::Input::mouse_position();
  const glm::vec3 w = screen_to_world({m.x, m.y, 0.f});
  // The world z is forced to 0, whatever depth the camera conversion gives.
  copy->transform().set_position({w.x, w.y, 0.f});
  // Otherwise the panel would scroll along with the finger carrying the copy.
  srct->horizontal = false;
}

void SwipeOutCopy::drop() {
  engine::SceneObject* copy = move.get();
  if (!inst || !copy) return;
  const glm::vec3 at = copy->transform().position();
  // The bounds are strict: with xG = -1 and xL = 1, a copy at x = 1 misses. A copy without the tag
  // is thrown away even inside the zone.
  if (copy->compare_tag("neclas") && at.x > xG && at.x < xL && at.y > yG && at.y < yL) {
    inst = false;
    engine::SceneObject& target = *obj;
    // The loop runs over its own copy of the child list, so destroying children cannot upset it.
    // It comes before the new copy is attached, which would otherwise be destroyed too.
    for (engine::SceneObject* old : std::vector<engine::SceneObject*>(target.transform().children()))
      engine::destroy(old);
    copy->transform().set_parent(&target, true);
    particl->play();
    // `pos` is relative to the target, so it is applied only after the parent is set.
    copy->transform().set_local_position(pos);
    set_sorting(*copy, i_layer);
    move = nullptr;
    return;
  }
  throw_away(*copy);
}

void SwipeOutCopy::throw_away(engine::SceneObject& copy) {
  auto& body = copy.add_component<engine::Rigidbody>();
  body.set_use_gravity(true);
  // The copy is unrotated since its creation, so forward is (0, 0, 1) and the force is (0, 0,
  // -10).
  const glm::vec3 forward = copy.transform().rotation() * glm::vec3(0.f, 0.f, 1.f);
  body.add_force(-forward * throw_force);
  copy.transform().set_local_scale(thrown_scale);
  engine::tween::rotate_by(copy, {0.f, 0.f, 360.f}, {.duration = thrown_spin_seconds, .ease = engine::Ease::linear});
  // The full turn takes 0.5 s, so it is over before the copy goes at 1 s.
  engine::destroy(&copy, thrown_lifetime);
}

}  // namespace game
