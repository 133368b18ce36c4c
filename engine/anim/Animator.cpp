/*
 * Plays a single clip at a chosen speed, from the start each time the component is enabled.
 * on_enable() hands over to restart(), which gives the clip to the ClipPlayer; advance_animators()
 * then moves it on until it ends or on_disable() stops it. Construction and destruction maintain
 * the per-runtime list which that pass walks.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "ClipPlayer.h"
#include "LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

PerRuntime<anim_detail::LiveList<Animator>>& live_slot() {
  static PerRuntime<anim_detail::LiveList<Animator>> list;
  return list;
}
anim_detail::LiveList<Animator>& live() { return *live_slot(); }

}  // namespace

Animator::Animator() : player_(std::make_unique<anim_detail::ClipPlayer>()) { live().add(this); }

Animator::~Animator() {
  if (auto* list = live_slot().find()) list->remove(this);  // not made again at teardown
}

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("clip", &Animator::clip);
  t.field("speed", &Animator::speed);
}

void Animator::on_loaded() {
  // Zero is allowed and holds the clip still; a negative, NaN or infinite speed becomes 1.
  if (!std::isfinite(speed) || speed < 0.0f) {
    log::warningf("{}: speed {} must be 0 or more; using 1", describe(), speed);
    speed = 1.0f;
  }
}

bool Animator::is_playing() const { return player_->playing(); }

float Animator::time() const { return static_cast<float>(player_->time()); }

void Animator::restart() {
  if (!clip || !is_active_and_enabled()) return;
  player_->play(clip.clip, clip.name(), object(), *this);
}

void Animator::on_enable() {
  if (!clip) {
    // A path without a clip means a failed load; with no path none was asked for, so nothing is
    // logged.
    if (!clip.path.empty()) log::warningf("{}: clip \"{}\" could not be read; nothing plays", describe(), clip.path);
    return;
  }
  restart();
}

void Animator::on_disable() { player_->stop(); }

namespace anim_detail {

void advance_animators(float dt) {
  live().for_each([dt](Animator& a) {
    if (!a.player_->playing() || !a.is_active_and_enabled() || a.object().is_destroying()) return;
    try {
      // Speed scales the step: at speed 2 a 0.02 s frame moves the clip by 0.04 s.
      a.player_->advance(dt * a.speed, Ref<Component>(&a));
    } catch (const std::exception& e) {
      log::exception(a.describe() + " clip", e);
      a.player_->stop();
    }
  });
}

}  // namespace anim_detail
}  // namespace engine
