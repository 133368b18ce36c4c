/*
 * Runs two endless leaf routines side by side, one per side of the menu, both sharing one spawning
 * loop that differs only in its x range. Each copy removes itself on a timer, so the loop keeps no
 * list of leaves. The buttons either load a scene directly or open an outside page through the
 * parental gate.
 */
#include "game/shell/UI.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/shell/GatedLink.h"

namespace game {

void UI::reflect(engine::TypeBuilder<UI>& t) {
  t.field("Leafe", &UI::Leafe, engine::required).field("canvas", &UI::canvas);
  t.op("Selection", &UI::Selection).op("MoreGames", &UI::MoreGames).op("Privacy", &UI::Privacy);
  t.routine("BlinkingEye", &UI::BlinkingEye).routine("BlinkingEye2", &UI::BlinkingEye2);
}

void UI::start() {
  start_routine(BlinkingEye(), "BlinkingEye");
  start_routine(BlinkingEye2(), "BlinkingEye2");
}

engine::Routine<> UI::BlinkingEye() { return leaves(-7, -5); }
engine::Routine<> UI::BlinkingEye2() { return leaves(6, 8); }

engine::Routine<> UI::leaves(int x_min, int x_max) {
  for (;;) {
    co_await engine::seconds(engine::Random::range(1.5f, 2.5f));
    // The whole-number range leaves out its upper bound: -7, -5 gives -7 or -6, and 6, 8 gives 6
    // or 7.
    const float x = static_cast<float>(engine::Random::range(x_min, x_max));
    const float y = static_cast<float>(engine::Random::range(3, 6));  // 3, 4 or 5
    engine::SceneObject* leaf = engine::instantiate(*Leafe, glm::vec3(x, y, 0));
    leaf->transform().set_euler_angles({0, 0, 0});
    leaf->transform().set_parent(canvas.get(), true);
    leaf->transform().set_as_first_sibling();  // drawn behind its siblings
    leaf->transform().set_local_scale({1, 1, 1});
    // Leaves come at least 1.5 s apart and live 3 s, so only about two exist per side at once.
    engine::destroy(leaf, 3.f);
  }
}

void UI::Selection() { engine::SceneManager::load_scene("Selection"); }

void UI::MoreGames() { open_after_gate((*AssignAdIds_Kiv::instance)->moreGames); }

void UI::Privacy() { open_after_gate((*AssignAdIds_Kiv::instance)->privacypolicy); }

}  // namespace game
