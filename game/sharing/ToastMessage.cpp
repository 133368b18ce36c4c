#include "game/sharing/ToastMessage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/Runtime.h"

namespace game {

engine::PerRuntime<engine::Ref<ToastMessage>> ToastMessage::Instance;

void ToastMessage::reflect(engine::TypeBuilder<ToastMessage>& t) {
  t.op("ShowToastMessage", &ToastMessage::ShowToastMessage);
}

void ToastMessage::awake() {
  if (*Instance && Instance->get() != this) return;
  Instance = this;
  engine::dont_destroy_on_load(object().root());
}

void ToastMessage::ShowToastMessage(std::string text) {
  if (text.empty()) return;
  toastString = text;
  // The device's toasts belong to its user-interface side; ours are drawn by the service overlay.
  engine::log::info("Running on UI thread");
  services::current().toasts().show(std::move(text), services::ToastLength::short_toast);
}

}  // namespace game
