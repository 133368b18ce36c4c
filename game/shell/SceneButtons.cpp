/*
 * Implements small behaviours that buttons call by the names given in their reflect methods. Most
 * of them end in a scene load, either of the active build index or of an index passed in by the
 * caller. The remaining ones change objects in place: a button is parked, another is shown or
 * hidden, and one object is rescaled.
 */
#include "game/shell/SceneButtons.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/shell/SceneSteps.h"

namespace game {

namespace {

// Disables the button on `self`'s object and puts that object at its parent's origin.
void reset_button(engine::Behaviour& self) {
  // An object without a button skips only the disabling; it is still moved.
  if (auto* b = self.object().get_component<engine::ui::Button>()) b->set_enabled(false);
  self.transform().set_local_position({0, 0, 0});
}

}  // namespace

void reloadscene::reflect(engine::TypeBuilder<reloadscene>& t) {
  t.op("reload", &reloadscene::reload).op("reset_item", &reloadscene::reset_item);
}
void reloadscene::reload() { engine::SceneManager::load_scene(engine::SceneManager::active_build_index()); }
void reloadscene::reset_item() { reset_button(*this); }

void taptochangescene::reflect(engine::TypeBuilder<taptochangescene>& t) {
  t.op("Ontaptochangescene", &taptochangescene::Ontaptochangescene).op("reset_item", &taptochangescene::reset_item);
}
void taptochangescene::Ontaptochangescene(int index) { engine::SceneManager::load_scene(index); }
void taptochangescene::reset_item() { reset_button(*this); }

void taptochangescene1::reflect(engine::TypeBuilder<taptochangescene1>& t) {
  t.op("Ontaptochangescene", &taptochangescene1::Ontaptochangescene);
}
// The change is counted before the load is requested, so a throw from the step leaves the current
// scene on.
void taptochangescene1::Ontaptochangescene(int index) {
  step_ad_sequence();
  engine::SceneManager::load_scene(index);
}

void chking::reflect(engine::TypeBuilder<chking>& t) {
  t.field("achevmentbtn", &chking::achevmentbtn);
  t.op("ab_btn", &chking::ab_btn);
}

void chking::update() {
  // Set every frame, so no scene-change event is needed: index 0 hides the button, 1 and above
  // show it.
  if (engine::SceneObject* b = achevmentbtn.get()) b->set_active(engine::SceneManager::active_build_index() > 0);
}

void chking::ab_btn() {
  if (engine::SceneObject* ab = engine::SceneObject::find("AB")) ab->transform().set_local_scale({0.7f, 0.7f, 0.f});
}

}  // namespace game
