/*
 * Takes a picture of the screen, saves it and offers it for sharing. A request stamps the time and
 * starts the capture routine, which switches objects, waits for the frame to end, copies it,
 * restores the objects and passes the image on to be written and shared. The path of the last
 * written picture is kept, so ShareImage can also be called on its own. One live instance per
 * runtime holds the static place and the exception hook.
 */
#include "game/sharing/GeneralScript.h"

#include "engine/core/SceneObject.h"
#include <fmt/format.h>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/sharing/ScreenCapture.h"
#include "services/Runtime.h"

namespace game {

engine::PerRuntime<engine::Ref<GeneralScript>> GeneralScript::_instance;

void GeneralScript::reflect(engine::TypeBuilder<GeneralScript>& t) {
  // The operation is bound to a one-argument wrapper, because TakeScreenShot itself is overloaded
  // and its default argument is not part of a member pointer's type.
  t.op("TakeScreenShot", &GeneralScript::take_screen_shot_op).op("ShareImage", &GeneralScript::ShareImage);
}

void GeneralScript::awake() {
  if (*_instance && _instance->get() != this) return;  // another live one keeps the place
  _instance = this;
  // The lambda captures nothing and looks the instance up on each report, so it holds no pointer
  // that could outlive the object.
  engine::set_exception_report_hook([](const std::string& message, const std::string& place) {
    if (GeneralScript* g = _instance->get()) g->SendExceptionEmail(message, place);
  });
}

void GeneralScript::start() { nativeShare = services::ShareRequest{}; }

void GeneralScript::on_destroy() {
  // An instance that never took the place must not clear it, or the hook, for the one that did.
  if (_instance->get() != this) return;
  _instance = nullptr;
  engine::clear_exception_report_hook();
}

void GeneralScript::SendExceptionEmail(const std::string&, const std::string&) {}

std::string GeneralScript::file_name_by_date(const LocalDateTime& t) {
  return fmt::format("{}{}{}_{}{}{}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void GeneralScript::take_screen_shot_op(engine::Ref<engine::SceneObject> objectToTempHide) {
  TakeScreenShot(std::move(objectToTempHide));
}

void GeneralScript::TakeScreenShot(engine::Ref<engine::SceneObject> objectToTempHide,
                                   engine::Ref<engine::SceneObject> objectToShowOnScreenShot) {
  std::vector<engine::Ref<engine::SceneObject>> hide, show;
  // Absent objects are dropped here, so a call with neither gives two empty lists and pictures the
  // screen as it is.
  if (objectToTempHide) hide.push_back(std::move(objectToTempHide));
  if (objectToShowOnScreenShot) show.push_back(std::move(objectToShowOnScreenShot));
  TakeScreenShot(std::move(hide), std::move(show));
}

void GeneralScript::TakeScreenShot(std::vector<engine::Ref<engine::SceneObject>> hide,
                                   std::vector<engine::Ref<engine::SceneObject>> show) {
  // The name is fixed at the request, before the routine waits for frames, so it carries the time
  // of the press and not of the write.
  currentDateTime = local_now();
  fileNameByDate = file_name_by_date(to_local(currentDateTime));
  start_routine(capture(std::move(hide), std::move(show)), "capture");
}

engine::Routine<> GeneralScript::capture(std::vector<engine::Ref<engine::SceneObject>> hide,
                                         std::vector<engine::Ref<engine::SceneObject>> show) {
  // Only what this capture switched is switched back, so an object already hidden stays hidden.
  std::vector<engine::Ref<engine::SceneObject>> hidden, shown;
  for (const auto& ref : hide)
    if (engine::SceneObject* o = ref.get(); o && o->active_self()) {
      o->set_active(false);
      hidden.push_back(ref);
    }
  for (const auto& ref : show)
    if (engine::SceneObject* o = ref.get(); o && !o->active_self()) {
      o->set_active(true);
      shown.push_back(ref);
    }
  co_await engine::end_of_frame();  // the frame just drawn shows the screen as it should be pictured
  // The result is only kept for now: returning at once on failure would leave the switched objects
  // as they were for the picture.
  const bool captured = capture_screen(textureToSave);
  co_await engine::end_of_frame();
  // The references are resolved again, since an object may have been destroyed while the routine
  // was waiting.
  for (const auto& ref : hidden)
    if (engine::SceneObject* o = ref.get()) o->set_active(true);
  for (const auto& ref : shown)
    if (engine::SceneObject* o = ref.get()) o->set_active(false);
  if (!captured) co_return;
  SaveImageForSharing(textureToSave, folder_name, picture_prefix + fileNameByDate);
}

bool GeneralScript::SaveImageForSharing(const engine::Image& texture, const std::string& directoryName,
                                        const std::string& pictureName) {
  const auto folder = services::current().config().data_dir / directoryName;
  const std::string file = pictureName + ".png";
  // Leaving here keeps imageFinalPath on the last picture that was really written and opens no
  // share sheet.
  if (!write_picture(texture, folder, file)) return false;
  imageFinalPath = (folder / file).string();
  ShareImage();
  // True means the file was written, even if the share sheet then failed to open.
  return true;
}

void GeneralScript::ShareImage() {
  if (imageFinalPath.empty()) {
    engine::log::warning("Share: no picture has been captured yet");
    return;
  }
  const AssignAdIds_Kiv* hub = AssignAdIds_Kiv::instance->get();
  // Without a hub the picture is still shared, with an empty text.
  nativeShare.text = hub ? hub->textToShare : std::string();
  // Each share offers the picture just taken, never an older one the child did not mean to send.
  nativeShare.files = {imageFinalPath};
  // Stays false both when the sheet reports failure and when it throws, so a throw logs two
  // warnings and goes no further.
  bool opened = false;
  try {
    opened = services::current().share_sheet().share(nativeShare);
  } catch (const std::exception& e) {
    engine::log::warningf("Share: the share sheet failed: {}", e.what());
  }
  if (!opened) engine::log::warning("Share: the share sheet could not be opened; the game goes on");
}

}  // namespace game
