/*
 * Runs the character panel from two independent pieces of state. isShowing decides whether the
 * next toggle press fans the category buttons out or folds them back, and homes_ holds the spot of
 * each character found under the lists. start fills homes_ and so has to run while the characters
 * still sit in place; send_home later looks a character up there and restores it. The buttons
 * reach the operations through the names bound in reflect.
 */
#include "game/panel/hearts.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/anim/Tweens.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"
#include "game/interaction/SceneHelpers.h"
#include "game/panel/characterbg_script.h"

namespace game {

namespace {

constexpr const char* place = "UnlockThisRoom";

// A 1 s bounce to a world point in x and y; z stays where it is.
void fly_to(engine::SceneObject& button, glm::vec3 world, float delay) {
  engine::TweenOptions o;
  o.duration = 1.0f;
  o.delay = delay;
  o.ease = engine::Ease::out_bounce;
  o.axes = {true, true, false};
  engine::tween::move_to(button, world, o);
}

engine::SceneObject& child_of(engine::SceneObject& toggle, int index) {
  engine::SceneObject* c = toggle.transform().child(index);
  // Throws with the toggle's name, so callers get a reference they need not check.
  if (!c) throw std::runtime_error(fmt::format("the toggle '{}' has no child {}", toggle.name(), index));
  return *c;
}

// Shows child `index` of `o` alone among its first three (the poses), when it has them.
void show_pose(engine::SceneObject& o, int index) {
  for (int i = 0; i < 3; ++i)
    if (engine::SceneObject* c = o.transform().child(i)) c->set_active(i == index);
}

constexpr int standing_pose = 2;
constexpr glm::vec3 bounce{0.25f, 0.25f, 0.f};
constexpr float bounce_seconds = 0.4f;

}  // namespace

engine::Ref<hearts> hearts::_instance;

void hearts::reflect(engine::TypeBuilder<hearts>& t) {
  t.field("CharacterList", &hearts::CharacterList, engine::required)
      .field("BabyCharacterList", &hearts::BabyCharacterList, engine::required)
      .field("kidButton", &hearts::kidButton, engine::required)
      .field("YoungButton", &hearts::YoungButton, engine::required)
      .field("isShowing", &hearts::isShowing)
      .field("returnSound", &hearts::returnSound)
      .field("toggleButton", &hearts::toggleButton);
  // The three panel operations run under a guard labelled with place; Home is bound without one.
  t.op("showCharacterButtons", &hearts::showCharacterButtons, engine::guard_at(place))
      .op("showlist", &hearts::showlist, engine::guard_at(place))
      .op("showlist2", &hearts::showlist2, engine::guard_at(place))
      .op("Home", &hearts::Home);
}

void hearts::start() {
  _instance = this;
  // Cleared first, so running start again does not leave duplicate spots.
  homes_.clear();
  for (engine::SceneObject* list : {CharacterList.get(), BabyCharacterList.get()})
    if (list) remember_homes(*list);
}

void hearts::remember_homes(engine::SceneObject& o) {
  for (engine::SceneObject* c : o.transform().children()) {
    // The search stops at a character, so its own children are not searched. The stored parent is
    // the direct one, which may be a container nested inside the list.
    if (c->compare_tag("character")) {
      homes_.push_back({c, &o, c->transform().local_position(), c->transform().local_scale()});
      continue;
    }
    remember_homes(*c);
  }
}

bool hearts::over_open_list(glm::vec2 world) const {
  for (const engine::SceneObject* list : {CharacterList.get(), BabyCharacterList.get()}) {
    if (!list || !list->active_in_hierarchy()) continue;
    const engine::Bounds2D r = world_rect(*list);
    // The edges count as inside.
    if (world.x >= r.min.x && world.x <= r.max.x && world.y >= r.min.y && world.y <= r.max.y) return true;
  }
  return false;
}

bool hearts::in_a_list(const engine::SceneObject& o) const {
  // Goes by the hierarchy, not the position: a character merely held over a list is not in it.
  for (const engine::SceneObject* list : {CharacterList.get(), BabyCharacterList.get()})
    if (list && o.transform().is_child_of(*list)) return true;
  return false;
}

bool hearts::send_home(engine::SceneObject& character, bool cue) {
  const auto home = std::find_if(homes_.begin(), homes_.end(), [&](const ListSpot& h) { return h.character.get() == &character; });
  // Also false when the recorded parent has been destroyed; nothing has been changed by then.
  if (home == homes_.end() || !home->parent) return false;
  engine::Transform& t = character.transform();
  // Reparented first, because the stored position and scale are local to that parent.
  t.set_parent(home->parent.get(), false);
  t.set_local_position(home->local_position);
  t.set_local_scale(home->local_scale);
  t.set_local_euler_angles({0.f, 0.f, 0.f});
  if (auto* body = character.get_component<engine::Rigidbody2D>()) {
    // Without gravity and with its speeds cleared, the body stays on its spot in the list.
    body->set_gravity_scale(0.f);
    body->set_velocity({0.f, 0.f});
    body->set_angular_velocity(0.f);
  }
  if (auto* box = character.get_component<engine::BoxCollider2D>()) box->set_trigger(true);
  show_pose(character, standing_pose);
  // Back in the panel: seats leave it alone until it is taken out again.
  if (!character.get_component<characterbg_script>()) character.add_component<characterbg_script>();
  engine::log::infof("hearts: '{}' is back in its list", character.name());
  if (!cue) return true;
  if (returnSound) returnSound->play();
  if (engine::SceneObject* toggle = toggleButton.get()) {
    // A second return during a bounce would otherwise punch from a half-scaled toggle, so the
    // running tween is stopped and the scale reset to 1.
    engine::tween::stop(*toggle);
    toggle->transform().set_local_scale({1.f, 1.f, 1.f});
    engine::tween::punch_scale(*toggle, bounce, bounce_seconds);
  }
  return true;
}

// Uses both lists unchecked, relying on reflect marking them as required.
void hearts::hide_lists() {
  CharacterList->set_active(false);
  BabyCharacterList->set_active(false);
}

void hearts::showCharacterButtons() {
  engine::SceneObject* pressed = engine::ui::EventSystem::current_selected();
  if (!pressed) throw std::runtime_error("no pressed button");
  const glm::vec3 at = pressed->transform().position();
  engine::log::infof(" Object name ({}, {}, {})", at.x, at.y, at.z);
  engine::SceneObject& kid = *kidButton;
  engine::SceneObject& young = *YoungButton;
  if (isShowing) {
    // Fold back onto the toggle itself, wherever the buttons stood before.
    fly_to(kid, at, 0.0f);
    // Starts half a second after the first button, so with 1 s flights the whole move takes 1.5 s.
    fly_to(young, at, 0.5f);
    hide_lists();
  } else {
    // Both targets are looked up before anything moves: a toggle lacking a child throws here with
    // lists, buttons and isShowing untouched.
    const glm::vec3 kid_at = child_of(*pressed, 0).transform().position();
    const glm::vec3 young_at = child_of(*pressed, 1).transform().position();
    hide_lists();
    fly_to(kid, kid_at, 0.0f);
    fly_to(young, young_at, 0.5f);
  }
  // Flipped last, so a throw above leaves the state matching what is on screen.
  isShowing = !isShowing;
}

void hearts::showlist() {
  CharacterList->set_active(true);
  BabyCharacterList->set_active(false);
}

void hearts::showlist2() {
  BabyCharacterList->set_active(true);
  CharacterList->set_active(false);
}

void hearts::Home() { engine::SceneManager::load_scene("main menu"); }

}  // namespace game
