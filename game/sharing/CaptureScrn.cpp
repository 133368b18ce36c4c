/*
 * Hides a group of buttons on request and logs the data directory; no picture is taken here. The
 * group is looked up once at start, and the hiding and showing operations work on that stored
 * reference, doing nothing when it is empty.
 */
#include "game/sharing/CaptureScrn.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "services/Runtime.h"

namespace game {

void CaptureScrn::reflect(engine::TypeBuilder<CaptureScrn>& t) {
  t.op("CaptureButtonUp", &CaptureScrn::CaptureButtonUp)
      .op("CaptureScreen", &CaptureScrn::CaptureScreen)
      .op("enableButtons", &CaptureScrn::enableButtons)
      .op("disableButtons", &CaptureScrn::disableButtons);
}

void CaptureScrn::start() {
  // Keeping the reference lets enableButtons reach the object after it has been hidden.
  BtnHome = engine::SceneObject::find("buttons");
  if (!BtnHome) engine::log::warning("CaptureScrn: the scene has no object named \"buttons\"");
}

void CaptureScrn::CaptureButtonUp() { CaptureScreen(); }

void CaptureScrn::CaptureScreen() {
  engine::log::info("hello");
  // The buttons stay hidden after this returns; something has to call enableButtons to bring them
  // back.
  disableButtons();
  engine::log::info("Inside the capture screen");
  engine::log::info("Application Data-->" + services::current().config().data_dir.string());
}

void CaptureScrn::enableButtons() {
  engine::log::info("btn visible");
  if (engine::SceneObject* b = BtnHome.get()) b->set_active(true);
}

void CaptureScrn::disableButtons() {
  if (engine::SceneObject* b = BtnHome.get()) b->set_active(false);
}

}  // namespace game
