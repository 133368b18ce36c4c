#include "game/rewards/AchivementUnlockNotification.h"

#include "game/rewards/AchievementUpdater.h"
#include "game/rewards/NotificationPlacement.h"

namespace game {

void AchivementUnlockNotification::reflect(engine::TypeBuilder<AchivementUnlockNotification>& t) {
  t.field("descriptionText", &AchivementUnlockNotification::descriptionText)
      .field("alreadyPoints", &AchivementUnlockNotification::alreadyPoints)
      .field("addingPoints", &AchivementUnlockNotification::addingPoints);
  t.routine("DeActiveObject", &AchivementUnlockNotification::DeActiveObject);
}

void AchivementUnlockNotification::awake() { home_ = glm::vec2(transform().local_position()); }

void AchivementUnlockNotification::on_enable() {
  place_clear_of_pressables(object(), home_);
  start_routine(DeActiveObject(), "DeActiveObject");
}

engine::Routine<> AchivementUnlockNotification::DeActiveObject() {
  co_await engine::seconds(shown_seconds);
  // Only the progress notification holds the queue's slot; the unlock notification runs its own
  // cycle and must not release the slot while a progress notification is on screen.
  AchievementUpdater* updater = AchievementUpdater::Instance->get();
  if (updater && updater->achivementUpdateNotification.get() == this) {
    updater->playing = false;
    updater->StartShowNotification();
  }
  object().set_active(false);
}

void AchivementUnlockNotification::set(const engine::Ref<engine::ui::Text>& text, std::string value) {
  if (engine::ui::Text* t = text.get()) t->set_text(std::move(value));
}

}  // namespace game
