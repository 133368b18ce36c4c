/*
 * Fills prepared row objects with the achievements of a panel, each time the panel is enabled. A
 * build hides the rows of the previous one, then pairs achievement i with row i and sets its
 * texts, icon, claim state and progress bar from the stored progress. The first build of a panel
 * also adds its keys and targets to the run-wide lists, which AchievementUpdater::Add needs before
 * it can notify about a key.
 */
#include "game/rewards/AchievementManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/AchievementItem.h"
#include "game/rewards/Orv_GameData.h"
#include "game/rewards/Orv_GlobalConstant.h"
#include "game/rewards/RewardHelpers.h"

namespace game {

engine::PerRuntime<std::vector<std::string>> AchievementManager::achivementKeys;
engine::PerRuntime<std::vector<float>> AchievementManager::achivementTargetPrograss;

namespace {

// Both helpers skip an empty reference, so a row may leave out optional parts without failing the
// build.
void show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->set_active(on);
}

void set_text(const engine::Ref<engine::ui::Text>& t, std::string value) {
  if (engine::ui::Text* text = t.get()) text->set_text(std::move(value));
}

}  // namespace

void AchievementManager::reflect(engine::TypeBuilder<AchievementManager>& t) {
  t.field("Achievements", &AchievementManager::Achievements)
      .field("achievementsRows", &AchievementManager::achievementsRows)
      .field("achivementContainer", &AchievementManager::achivementContainer)
      .field("getAllTargetProcess", &AchievementManager::getAllTargetProcess);
  t.op("InitaiteAchivement", &AchievementManager::InitaiteAchivement).op("Close", &AchievementManager::Close);
}

void AchievementManager::on_enable() { InitaiteAchivement(); }

void AchievementManager::Close() { object().set_active(false); }

void AchievementManager::InitaiteAchivement() {
  // Hides what the last build showed; fill_row activates the rows that are still in use again.
  for (std::size_t i = 0; i < AchivementObjGenrated.size(); ++i) {
    engine::log::infof("{}", i);
    show(AchivementObjGenrated[i], false);
  }
  AchivementObjGenrated.clear();

  // Read before the loop and set after it, so every row of the first pass sees the same value.
  const bool first_build = !getAllTargetProcess;
  for (std::size_t i = 0; i < Achievements.size(); ++i) {
    const Achievement& a = Achievements[i];
    // Rows are matched by index, and a gap ends the build rather than skipping one entry. With
    // five achievements and three rows, indexes 0 to 2 are filled, index 3 logs the error and
    // index 4 is not reached.
    if (i >= achievementsRows.size() || !achievementsRows[i]) {
      engine::log::errorf("AchievementManager: no row for achievement {} \"{}\" ({} rows)", i, a.Key,
                          achievementsRows.size());
      break;
    }
    fill_row(a, *achievementsRows[i], first_build);
  }
  getAllTargetProcess = true;
}

void AchievementManager::fill_row(const Achievement& a, engine::SceneObject& row, bool first_build) {
  // A key is listed (and a waiting claim counted for the badge) once per run, however many
  // panels are built; lookups would only ever see the first entry anyway.
  bool newly_listed = false;
  std::vector<std::string>& keys = *achivementKeys;
  if (first_build && std::find(keys.begin(), keys.end(), a.Key) == keys.end()) {
    // The two lists must grow together: Add finds a key's index in one and reads the target at
    // that index in the other. This happens before the row is checked, so a key is listed even if
    // its row has no AchievementItem.
    achivementTargetPrograss->push_back(a.TargetProgress);
    keys.push_back(a.Key);
    newly_listed = true;
  }

  AchievementItem* item = row.get_component<AchievementItem>();
  if (!item) {
    engine::log::errorf("AchievementManager: row '{}' has no AchievementItem", row.name());
    return;
  }
  row.set_active(true);
  AchivementObjGenrated.emplace_back(&row);
  itemInfo = item;
  set_text(item->name, a.Name);
  item->key = a.Key;
  set_text(item->Description, a.Description);

  const float p = Orv_GameData::GetAchievementProgressData(a.Key);
  engine::ui::Image* icon = item->image.get();
  if (p >= a.TargetProgress) {
    if (icon) icon->sprite = a.IconComplete;
    // The claim is stored under the shown title, not the key: "Tea Party" is looked up as "isTea
    // Party". Changing a title therefore makes the lookup use a different entry.
    const bool claimed = Orv_GameData::GetAchievemenClaim("is" + a.Name);
    show(item->claimedImage, claimed);
    show(item->claimBtn, !claimed);
    if (!claimed && newly_listed) ++Orv_GlobalConstant::notificationCount;
    show(item->rewardImage, false);
    // Shows the target instead of the stored progress, so an overshoot stays hidden: 200 stored
    // against a target of 150 is displayed as 150.
    set_text(item->curentProgress, short_number(a.TargetProgress));
  } else {
    show(item->rewardImage, true);
    show(item->claimBtn, false);
    show(item->claimedImage, false);
    if (icon) icon->sprite = a.IconIncomplete;
    set_text(item->curentProgress, short_number(p));
  }
  engine::log::infof("{}Name:{}", short_number(p), a.Name);
  set_text(item->target, short_number(a.TargetProgress));
  set_text(item->rewardText, std::to_string(a.RewardPoints));
  item->currentp = p;
  item->targetP = a.TargetProgress;
  // The bar is drawn once the target is known (a bar refreshed before would divide by 0).
  item->SetProgressBar();

  engine::SceneObject* container = achivementContainer.get();
  if (container && row.parent() != container) row.transform().set_parent(container, false);
}

}  // namespace game
