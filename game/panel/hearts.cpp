/*
 * Runs the character panel's buttons. The toggle's handler reads where the pressed button and its
 * two children stand, then sends the category buttons out to the children or back to the toggle,
 * with isShowing choosing the direction. Both directions close the character lists, and the two
 * list handlers keep one list open at a time. The handlers that touch scene objects run inside
 * engine::guarded.
 */
#include "game/panel/hearts.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/anim/Tweens.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

constexpr const char* place = "UnlockThisRoom";

// A 1 s bounce to a world point in x and y; z stays where it is.
void fly_to(engine::SceneObject& button, glm::vec3 world, float delay) {
  engine::TweenOptions o;
  o.duration = 1.0f;
  o.delay = delay;
  o.ease = engine::Ease::out_bounce;
  // With z left out, a button keeps its own depth whatever the target's z is.
  o.axes = {true, true, false};
  engine::tween::move_to(button, world, o);
}

engine::SceneObject& child_of(engine::SceneObject& toggle, int index) {
  engine::SceneObject* c = toggle.transform().child(index);
  // The message names the toggle and the index, so a wrongly built scene can be traced.
  if (!c) throw std::runtime_error(fmt::format("the toggle '{}' has no child {}", toggle.name(), index));
  return *c;
}

}  // namespace

void hearts::reflect(engine::TypeBuilder<hearts>& t) {
  // The four references are marked required because the handlers dereference them without a null
  // test.
  t.field("CharacterList", &hearts::CharacterList, engine::required)
      .field("BabyCharacterList", &hearts::BabyCharacterList, engine::required)
      .field("kidButton", &hearts::kidButton, engine::required)
      .field("YoungButton", &hearts::YoungButton, engine::required)
      .field("isShowing", &hearts::isShowing);
  t.op("showCharacterButtons", &hearts::showCharacterButtons)
      .op("showlist", &hearts::showlist)
      .op("showlist2", &hearts::showlist2)
      .op("Home", &hearts::Home);
}

void hearts::hide_lists() {
  CharacterList->set_active(false);
  BabyCharacterList->set_active(false);
}

void hearts::showCharacterButtons() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject* pressed = engine::ui::EventSystem::current_selected();
    if (!pressed) throw std::runtime_error("no pressed button");
    // Copied by value at the moment of the press, so the fold target follows a toggle that has
    // been moved.
    const glm::vec3 at = pressed->transform().position();
    engine::log::infof(" Object name ({}, {}, {})", at.x, at.y, at.z);
    engine::SceneObject& kid = *kidButton;
    engine::SceneObject& young = *YoungButton;
    if (isShowing) {
      // Fold back onto the toggle itself, wherever the buttons stood before.
      fly_to(kid, at, 0.0f);
      // The half-second delay staggers the pair: the first button lands after 1 s, the second
      // after 1.5 s.
      fly_to(young, at, 0.5f);
      hide_lists();
    } else {
      // Both children are looked up before anything is hidden or moved, so a missing one throws
      // while the panel is still unchanged.
      const glm::vec3 kid_at = child_of(*pressed, 0).transform().position();
      const glm::vec3 young_at = child_of(*pressed, 1).transform().position();
      hide_lists();
      fly_to(kid, kid_at, 0.0f);
      fly_to(young, young_at, 0.5f);
    }
    // Flipped last: an exception above leaves isShowing as it was, and the next press tries the
    // same direction again.
    isShowing = !isShowing;
  });
}

void hearts::showlist() {
  engine::guarded(*this, place, [&] {
    CharacterList->set_active(true);
    BabyCharacterList->set_active(false);
  });
}

void hearts::showlist2() {
  engine::guarded(*this, place, [&] {
    BabyCharacterList->set_active(true);
    CharacterList->set_active(false);
  });
}

void hearts::Home() { engine::SceneManager::load_scene("main menu"); }

}  // namespace game
