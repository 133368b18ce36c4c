/*
 * Switches a button on or off by the active scene's build index, and shrinks an object named "AB"
 * on request.
 */
#include "game/shell/AchievementsButtonReveal.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace game {

void AchievementsButtonReveal::reflect(engine::TypeBuilder<AchievementsButtonReveal>& t) {
  t.field("achevmentbtn", &AchievementsButtonReveal::achevmentbtn);
  t.op("ab_btn", &AchievementsButtonReveal::ab_btn);
}

void AchievementsButtonReveal::update() {
  // Set again on each update, so the button follows scene changes: index 0 hides it, 1 and above
  // show it.
  if (engine::SceneObject* b = achevmentbtn.get()) b->set_active(engine::SceneManager::active_build_index() > 0);
}

void AchievementsButtonReveal::ab_btn() {
  if (engine::SceneObject* ab = engine::SceneObject::find("AB")) ab->transform().set_local_scale({0.7f, 0.7f, 0.f});
}

}  // namespace game
