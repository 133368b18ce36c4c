/*
 * Turns the sun a little each frame, keeps asking for the banner, and leads on to a room or back
 * to the main menu. Only the way into a room counts on the ad sequence.
 */
#include "game/shell/Selection.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/shell/SceneSteps.h"

namespace game {

namespace {
constexpr float sun_degrees_per_second = -20.f;  // clockwise
}

void Selection::reflect(engine::TypeBuilder<Selection>& t) {
  t.field("sun", &Selection::sun).field("LevelButtons", &Selection::LevelButtons);
  t.op("Home", &Selection::Home).op("LoadScene", &Selection::LoadScene);
}

void Selection::start() { (*AssignAdIds_Kiv::instance)->ShowBanner(); }

void Selection::update() {
  if (engine::SceneObject* s = sun.get()) {
    glm::vec3 e = s->transform().local_euler_angles();
    // Scaling by the frame time keeps the speed independent of frame rate: a 0.05 s frame turns it
    // by -1 degree, a full turn takes 18 s.
    e.z += sun_degrees_per_second * engine::Time::delta_time();
    s->transform().set_local_euler_angles(e);
  }
  (*AssignAdIds_Kiv::instance)->ShowBanner();
}

void Selection::Home() { engine::SceneManager::load_scene("main menu"); }

void Selection::LoadScene(std::string SceneName) {
  // Throws when the "ad_sequence" object is missing, and then the scene is not loaded.
  step_ad_sequence();
  engine::SceneManager::load_scene(SceneName);
}

}  // namespace game
