/*
 * Sets the button's visibility from the active build index on every frame, hidden at 0 and shown
 * above it; an unset button or a missing "AB" object is skipped.
 */
#include "game/shell/chking.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace game {

void chking::reflect(engine::TypeBuilder<chking>& t) {
  t.field("achevmentbtn", &chking::achevmentbtn);
  t.op("ab_btn", &chking::ab_btn);
}

void chking::update() {
  if (engine::SceneObject* b = achevmentbtn.get()) b->set_active(engine::SceneManager::active_build_index() > 0);
}

void chking::ab_btn() {
  if (engine::SceneObject* ab = engine::SceneObject::find("AB")) ab->transform().set_local_scale({0.7f, 0.7f, 0.f});
}

}  // namespace game
