#include "game/sharing/CaptureScrn.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "services/Runtime.h"

namespace game {

engine::PerRuntime<engine::Ref<CaptureScrn>> CaptureScrn::Instance;

void CaptureScrn::reflect(engine::TypeBuilder<CaptureScrn>& t) {
  t.field("captureButton", &CaptureScrn::captureButton).field("flash", &CaptureScrn::flash);
  t.op("CaptureButtonUp", &CaptureScrn::CaptureButtonUp)
      .op("CaptureScreen", &CaptureScrn::CaptureScreen)
      .op("enableButtons", &CaptureScrn::enableButtons)
      .op("disableButtons", &CaptureScrn::disableButtons);
}

void CaptureScrn::awake() {
  if (*Instance && Instance->get() != this) return;
  Instance = this;
  engine::dont_destroy_on_load(object().root());
}

void CaptureScrn::start() { find_buttons(); }

void CaptureScrn::find_buttons() {
  looked_ = true;
  scene_marker_ = engine::SceneObject::find_with_tag("MainCamera");
  // The scene's own objects only: a persistent "buttons" would never be the room's.
  engine::SceneObject* b = engine::SceneObject::find("buttons");
  BtnHome = b && b->set() == engine::ObjectSet::scene ? b : nullptr;
  if (!BtnHome && Instance->get() != this)
    engine::log::warning("CaptureScrn: the scene has no object named \"buttons\"");
}

void CaptureScrn::update() {
  // The persistent camera button's canvas outlives every scene: it is drawn (and pressed) through
  // the main camera of whichever scene is on.
  if (auto* canvas = object().get_component<engine::ui::Canvas>(); canvas && Instance->get() == this) {
    engine::ui::Camera* main = engine::ui::Camera::main();
    if (main && canvas->world_camera.get() != main) {
      canvas->world_camera = main;
      canvas->follow_camera();
    }
  }
  // A persistent capture looks again once the scene it served has gone (its camera with it).
  if (!capturing_ && (!looked_ || !scene_marker_)) find_buttons();
  if (engine::SceneObject* c = captureButton.get()) {
    const bool wanted = BtnHome.get() != nullptr;
    if (c->active_self() != wanted && !capturing_) c->set_active(wanted);
  }
  if (flash_left_ > 0) {
    flash_left_ = std::max(0.f, flash_left_ - engine::Time::unscaled_delta_time());
    if (engine::ui::Image* f = flash.get()) {
      f->color.a = flash_left_ / flash_seconds;
      if (flash_left_ == 0) f->object().set_active(false);
    }
  }
}

void CaptureScrn::CaptureButtonUp() { CaptureScreen(); }

void CaptureScrn::CaptureScreen() {
  engine::log::info("hello");
  // A second press while the buttons are away changes nothing: they come back once.
  if (capturing_) return;
  if (!BtnHome) find_buttons();
  engine::SceneObject* buttons = BtnHome.get();
  const bool were_shown = buttons && buttons->active_self();
  disableButtons();
  engine::log::info("Inside the capture screen");
  engine::log::info("Application Data-->" + services::current().config().data_dir.string());
  if (!were_shown) return;  // nothing was taken away, so nothing is brought back
  start_routine(capture(), "capture");
}

engine::Routine<> CaptureScrn::capture() {
  capturing_ = true;
  if (engine::SceneObject* c = captureButton.get()) c->set_active(false);
  if (auto* shutter = object().get_component<engine::AudioSource>()) shutter->play();
  co_await engine::end_of_frame();  // the frame just drawn is the room without its buttons
  co_await engine::end_of_frame();
  capturing_ = false;
  // The buttons always come back: a child who pressed the camera is never left without them.
  enableButtons();
  if (engine::SceneObject* c = captureButton.get()) c->set_active(BtnHome.get() != nullptr);
  if (engine::ui::Image* f = flash.get()) {
    f->color.a = 1;
    f->object().set_active(true);
    flash_left_ = flash_seconds;
  }
}

void CaptureScrn::enableButtons() {
  engine::log::info("btn visible");
  if (engine::SceneObject* b = BtnHome.get()) b->set_active(true);
}

void CaptureScrn::disableButtons() {
  if (engine::SceneObject* b = BtnHome.get()) b->set_active(false);
}

}  // namespace game
