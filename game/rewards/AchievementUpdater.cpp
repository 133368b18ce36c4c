/*
 * Adds progress to stored achievements and decides which notification to show. Add saves the new
 * sum, then either unlocks the achievement at once or puts an entry in a queue. The queue runs
 * through StartShowNotification, which claims the playing flag, callingNotification, which waits
 * out the gap and takes the oldest entry, and CallToUpdateNotification, which removes and displays
 * it. The flag stays set while an entry is displayed, so further additions only queue up.
 */
#include "game/rewards/AchievementUpdater.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/rewards/AchievementManager.h"
#include "game/rewards/AchivementUnlockNotification.h"
#include "game/rewards/Orv_GameData.h"
#include "game/rewards/Orv_GlobalConstant.h"
#include "game/rewards/RewardHelpers.h"

namespace game {

engine::PerRuntime<engine::Ref<AchievementUpdater>> AchievementUpdater::Instance;

void AchievementUpdater::reflect(engine::TypeBuilder<AchievementUpdater>& t) {
  t.field("achivementUnlockNotification", &AchievementUpdater::achivementUnlockNotification)
      .field("achivementUpdateNotification", &AchievementUpdater::achivementUpdateNotification);
  t.op("StartShowNotification", &AchievementUpdater::StartShowNotification);
  t.routine("callingNotification", &AchievementUpdater::callingNotification);
}

// The first instance to wake registers itself and survives scene changes. A later copy returns
// before both steps, and late_update ignores it as well.
void AchievementUpdater::awake() {
  if (*Instance) {
    if (Instance->get() != this) engine::log::infof("AchievementUpdater: '{}' is a later copy; the first one stays", object().name());
    return;
  }
  Instance = this;
  engine::dont_destroy_on_load(&object());
}

void AchievementUpdater::late_update() {
  // The notifications sit on this object's canvas, which outlives every scene: draw it with the
  // main camera of whichever scene is loaded.
  if (Instance->get() != this) return;
  auto* canvas = object().get_component<engine::ui::Canvas>();
  if (!canvas || canvas->render_mode != engine::ui::RenderMode::screen_space_camera) return;
  engine::ui::Camera* main = engine::ui::Camera::main();
  // Reassigns the camera only when it differs, so follow_camera runs on a change and not every
  // frame.
  if (main && canvas->world_camera.get() != main) {
    canvas->world_camera = main;
    canvas->follow_camera();
  }
}

// Puts a notification on screen, or restarts its hide routine if it is already there. A null one
// is logged and otherwise ignored, so callers must still check the pointer before setting texts.
void AchievementUpdater::show(AchivementUnlockNotification* n, const char* which) {
  if (!n) {
    engine::log::errorf("AchievementUpdater: the {} notification is not set", which);
    return;
  }
  if (n->object().active_self()) {
    // Already on screen (two unlocks close together): the newer text gets its full 2 s.
    n->stop_routine("DeActiveObject");
    n->start_routine(n->DeActiveObject(), "DeActiveObject");
    return;
  }
  n->object().set_active(true);
}

void AchievementUpdater::Add(std::string name, float progress) {
  // Keeps the sum from before this addition, which the queued entry later shows as the points
  // already held.
  data = Orv_GameData::GetAchievementProgressData(name);
  const float now = data + progress;
  Orv_GameData::SetAchievementProgressData(name, now);
  engine::log::info("1");
  const std::vector<std::string>& keys = *AchievementManager::achivementKeys;
  const auto it = std::find(keys.begin(), keys.end(), name);
  engine::log::info("2");
  if (it == keys.end()) return;  // no panel has listed this key yet in this run: stored, not shown
  const std::size_t index = static_cast<std::size_t>(it - keys.begin());
  const float target = AchievementManager::achivementTargetPrograss->at(index);
  // With a target of 150 and additions of 50 from zero, the first two calls reach 50 and 100 and
  // are queued, and the third reaches 150 and unlocks. The stored unlock flag makes a fourth call
  // return without a notification.
  if (Orv_GameData::GetAchievementProgressData(name) >= target) {
    if (Orv_GameData::GetAchievemenIsUnlock(name)) return;  // unlocked earlier: progress stored silently
    Orv_GameData::SetAchievemenIsUnlock(name, true);
    AchivementUnlockNotification* n = achivementUnlockNotification.get();
    show(n, "unlock");
    ++Orv_GlobalConstant::notificationCount;
    if (n) AchivementUnlockNotification::set(n->descriptionText, name + " is Unlocked");
    return;
  }
  engine::log::info("3");
  ++count;
  // Sequence numbers only grow and the map is sorted by key, so begin() is the oldest waiting
  // entry.
  dictionaryToQue[count] = {name, progress, data};
  engine::log::info("4");
  engine::log::infof("dictionaryToQue: {}", dictionaryToQue.size());
  StartShowNotification();
}

void AchievementUpdater::StartShowNotification() {
  if (dictionaryToQue.empty() || playing) return;
  playing = true;
  // If the routine could not be started, the flag is released so that a later call can try again;
  // the entry stays queued.
  if (!start_routine(callingNotification(), "callingNotification")) playing = false;
}

engine::Routine<> AchievementUpdater::callingNotification() {
  co_await engine::seconds(queue_gap_seconds);
  if (dictionaryToQue.empty()) {
    playing = false;
    co_return;
  }
  const auto first = dictionaryToQue.begin();
  // This copies the tuple out of the map. CallToUpdateNotification takes the name by reference and
  // erases the entry before using it, so a reference into the map would dangle.
  const auto [name, progress, before] = first->second;
  CallToUpdateNotification(name, progress, before, first->first);
}

void AchievementUpdater::CallToUpdateNotification(const std::string& name, float progress, float preValue, int key) {
  dictionaryToQue.erase(key);
  AchivementUnlockNotification* n = achivementUpdateNotification.get();
  if (!n) {
    // Without the notification nothing would ever free the slot: skip to the next entry.
    engine::log::error("AchievementUpdater: the update notification is not set");
    // The entry is already erased, so each pass through here shortens the queue and the retries
    // end once it is empty.
    playing = false;
    StartShowNotification();
    return;
  }
  show(n, "update");
  AchivementUnlockNotification::set(n->descriptionText, name);
  AchivementUnlockNotification::set(n->alreadyPoints, short_number(preValue));
  AchivementUnlockNotification::set(n->addingPoints, "+" + short_number(progress));
}

}  // namespace game
