/*
 * Drives one achievement row: its progress bar and the claim of its reward.
 * AchievementManager::fill_row sets the key, texts and target and then calls SetProgressBar, which
 * reads the progress back from Orv_GameData. A claim changes the row's look, lowers the shared
 * notification count and stores a flag that fill_row reads at the next build.
 */
#include "game/rewards/AchievementItem.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "game/rewards/Orv_GameData.h"
#include "game/rewards/Orv_GlobalConstant.h"
#include "game/rewards/RewardHelpers.h"

namespace game {

namespace {

// An unset reference is skipped, so a row may lack some of these parts.
void show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* s = o.get()) s->set_active(on);
}

}  // namespace

void AchievementItem::reflect(engine::TypeBuilder<AchievementItem>& t) {
  t.field("image", &AchievementItem::image)
      .field("name", &AchievementItem::name)
      .field("Description", &AchievementItem::Description)
      .field("rewardText", &AchievementItem::rewardText)
      .field("target", &AchievementItem::target)
      .field("curentProgress", &AchievementItem::curentProgress)
      .field("key", &AchievementItem::key)
      .field("claimedImage", &AchievementItem::claimedImage)
      .field("rewardImage", &AchievementItem::rewardImage)
      .field("claimBtn", &AchievementItem::claimBtn)
      .field("achevmenticon", &AchievementItem::achevmenticon)
      .field("fill", &AchievementItem::fill)
      .field("background", &AchievementItem::background)
      .field("progressSlider", &AchievementItem::progressSlider);
  t.op("ClaimBtn", &AchievementItem::ClaimBtn).op("SetProgressBar", &AchievementItem::SetProgressBar);
}

void AchievementItem::start() { SetProgressBar(); }

void AchievementItem::update() {
  // Repeated each frame after a claim, so the button stays hidden even if something shows it
  // again.
  if (chk) show(claimBtn, false);
}

void AchievementItem::SetProgressBar() {
  if (key.empty()) return;  // not filled by a panel yet
  currentp = Orv_GameData::GetAchievementProgressData(key);
  // Progress 75 of 150 fills the bar to 0.5; targetP is 0 until a panel sets it, and the bar is
  // then empty.
  if (engine::ui::Image* bar = progressSlider.get()) bar->set_fill_amount(targetP > 0 ? currentp / targetP : 0.f);
}

void AchievementItem::ClaimBtn() {
  play_sound_named("click_s");
  show(claimBtn, false);
  show(claimedImage, true);
  show(background, false);
  show(fill, false);
  if (engine::SceneObject* icon = achevmenticon.get()) {
    engine::TweenOptions move;
    move.duration = 0.2f;
    // The target below is relative to the icon's parent, so it holds wherever the row stands in
    // the list.
    move.is_local = true;
    move.axes = {true, true, false};
    engine::tween::move_to(*icon, {341.f, -30.f, 0.f}, move);
    engine::TweenOptions grow;
    grow.duration = 0.4f;
    // Both tweens start together; the icon arrives after 0.2 s and goes on growing until 0.4 s.
    engine::tween::scale_to(*icon, {1.4f, 1.4f, 0.f}, grow);
  }
  chk = true;
  // Counterpart of the increments in AchievementManager::fill_row and AchievementUpdater::Add.
  --Orv_GlobalConstant::notificationCount;
  const std::string title = name ? name->text : std::string();
  if (title.empty()) {
    engine::log::errorf("AchievementItem '{}': no title, so the claim cannot be stored", object().name());
    return;
  }
  // The key must match the one fill_row builds from the achievement's Name: "Tea Party" is stored
  // under "isTea Party".
  Orv_GameData::SetAchievemenClaim("is" + title, true);
}

}  // namespace game
