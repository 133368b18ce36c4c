/*
 * Drives the achievements button. Each frame it shows the badge while the run-wide
 * notificationCount is not 0 and writes that number on it. btn hides the button and tweens the
 * panel into view; btnscale undoes this by putting the panel back at its raised position and
 * showing the button again.
 */
#include "game/rewards/AchivementButton.h"

#include <string>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "game/rewards/AchievementManager.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rewards/Orv_GlobalConstant.h"

namespace game {

void AchivementButton::reflect(engine::TypeBuilder<AchivementButton>& t) {
  t.field("notificationCircle", &AchivementButton::notificationCircle)
      .field("notificationCircleText", &AchivementButton::notificationCircleText)
      .field("content", &AchivementButton::content, engine::required);
  t.op("btn", &AchivementButton::btn).op("btnscale", &AchivementButton::btnscale).op("LevelUp", &AchivementButton::LevelUp);
}

void AchivementButton::show_badge() {
  if (engine::SceneObject* c = notificationCircle.get()) c->set_active(Orv_GlobalConstant::notificationCount != 0);
}

void AchivementButton::start() { show_badge(); }

void AchivementButton::update() {
  show_badge();
  if (engine::ui::Text* t = notificationCircleText.get()) t->set_text(std::to_string(*Orv_GlobalConstant::notificationCount));
}

void AchivementButton::btn() {
  // Scale 0 hides the button while the panel is open; btnscale brings it back at 0.5.
  transform().set_local_scale({0, 0, 0});
  engine::SceneObject& panel = *content;
  // The panel opens with the progress as it is now: showing a closed panel builds it again, and
  // an open one is rebuilt.
  if (!panel.active_self()) {
    panel.set_active(true);
  } else if (auto* manager = panel.get_component<AchievementManager>()) {
    manager->InitaiteAchivement();
  }
  engine::TweenOptions o;
  o.delay = 0.2f;
  o.duration = 3.0f;
  o.ease = engine::Ease::out_back;
  o.is_local = true;
  // Only y is tweened: after btnscale the panel drops from 2012 to 0 while its x stays at 423,
  // arriving 3.2 s after the press (0.2 s delay, then 3 s).
  o.axes = {false, true, false};
  engine::tween::move_to(panel, {0, 0, 0}, o);
}

void AchivementButton::btnscale() {
  engine::SceneObject& panel = *content;
  engine::tween::stop(panel);  // a drop still running would pull the panel back in
  panel.transform().set_local_position({423, 2012, 0});
  transform().set_local_scale({0.5f, 0.5f, 0});
}

// Without an updater the progress is dropped with a warning; it is not kept for later.
void AchivementButton::LevelUp() {
  AchievementUpdater* updater = AchievementUpdater::Instance->get();
  if (!updater) {
    engine::log::warning("AchivementButton: no AchievementUpdater, so \"BronzeFree\" gets no progress");
    return;
  }
  updater->Add("BronzeFree", 7);
}

}  // namespace game
