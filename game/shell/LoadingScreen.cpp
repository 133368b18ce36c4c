#include "game/shell/LoadingScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/ads/AssignAdIds_Kiv.h"

namespace game {

namespace {
constexpr double step_seconds = 0.022;    // real time between bar steps
constexpr double settle_seconds = 3.0;    // real time between a full bar and the prompt
constexpr double prompt_seconds = 10.0;   // game time the prompt waits for a tap
}  // namespace

void LoadingScreen::reflect(engine::TypeBuilder<LoadingScreen>& t) {
  t.field("sceneUnloking", &LoadingScreen::sceneUnloking)
      .field("sceneIndex", &LoadingScreen::sceneIndex)
      .field("sceneName", &LoadingScreen::sceneName)
      .field("slider", &LoadingScreen::slider, engine::required)
      .field("sliderText", &LoadingScreen::sliderText, engine::required)
      .field("tapToContinue", &LoadingScreen::tapToContinue)
      .field("gifItem", &LoadingScreen::gifItem)
      .field("loadingObject", &LoadingScreen::loadingObject, engine::required)
      .field("TapToContinueObject", &LoadingScreen::TapToContinueObject, engine::required);
  t.op("LoadNextScene", &LoadingScreen::LoadNextScene).op("CallToNextScene", &LoadingScreen::CallToNextScene);
}

void LoadingScreen::start() {
  (*AssignAdIds_Kiv::instance)->HideBanner();
  slider->set_fill_amount(0);
  progress = 0;
  loadingButton = object().get_component<engine::ui::Button>();
  loadingButton->set_enabled(false);
  start_routine(loading(), "loading");
}

engine::Routine<> LoadingScreen::loading() {
  sceneToLoad = sceneUnloking == static_cast<int>(SceneUnlocking::FromSceneIndex)
                    ? engine::SceneManager::load_scene_async(sceneIndex)
                    : engine::SceneManager::load_scene_async(sceneName);
  sceneToLoad->allow_scene_activation = false;
  // One bar step per 0.022 s of real time. A frame lasts longer than that, so each frame takes
  // every step that is due by now; waiting a whole frame per step would stretch 2.2 s to 3.3 s.
  const double began = engine::Time::unscaled_time();
  long long steps = 0;
  while (slider->fill_amount() < 1.f) {
    const auto due = 1 + static_cast<long long>((engine::Time::unscaled_time() - began) / step_seconds + 1e-9);
    for (; steps < due && slider->fill_amount() < 1.f; ++steps) {
      progress = sceneToLoad->progress() / 90.f;
      slider->set_fill_amount(std::clamp(slider->fill_amount() + progress, 0.f, 1.f));
      sliderText->set_text(std::to_string(static_cast<int>(slider->fill_amount() * 100.f)) + "%");
    }
    if (slider->fill_amount() >= 1.f) break;
    co_await engine::next_frame();
  }
  co_await engine::realtime(settle_seconds);
  loadingButton->set_enabled(true);
  loadingObject->set_active(false);
  TapToContinueObject->set_active(true);
  co_await engine::seconds(prompt_seconds);
  CallToNextScene();
}

void LoadingScreen::LoadNextScene() {
  if ((*AssignAdIds_Kiv::instance)->banners_wanted()) (*AssignAdIds_Kiv::instance)->ShowBanner();
  start_routine(clean_up(), "clean_up");
}

void LoadingScreen::CallToNextScene() { LoadNextScene(); }

engine::Routine<> LoadingScreen::clean_up() {
  // Memory is reclaimed as objects go; nothing to collect by hand before the target activates.
  if (sceneToLoad) sceneToLoad->allow_scene_activation = true;
  auto release = engine::SceneManager::unload_unused_assets();
  auto released = engine::until([release] { return release->is_done(); });
  co_await released;
}

void LoadScreenWithNativeAd_Kiv::start() { object().set_active(false); }

}  // namespace game
