/*
 * Plays named clips on an object, one at a time, through a ClipPlayer owned by the component. Both
 * play() calls and on_enable() go through start_clip(), which refuses while the component is
 * disabled or its object inactive. Each component enters a per-runtime list when constructed, and
 * advance_animations() walks that list to move the running clips on.
 */
#include "engine/anim/Animation.h"

#include "ClipPlayer.h"
#include "LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

PerRuntime<anim_detail::LiveList<Animation>>& live_slot() {
  static PerRuntime<anim_detail::LiveList<Animation>> list;
  return list;
}
anim_detail::LiveList<Animation>& live() { return *live_slot(); }

}  // namespace

Animation::Animation() : player_(std::make_unique<anim_detail::ClipPlayer>()) { live().add(this); }

Animation::~Animation() {
  if (auto* list = live_slot().find()) list->remove(this);  // not made again at teardown
}

void Animation::reflect(TypeBuilder<Animation>& t) {
  t.field("clip", &Animation::clip);
  t.field("clips", &Animation::clips);
  t.field("play_automatically", &Animation::play_automatically);
}

// The default clip wins over the list, then the first match in list order. Names are file stems,
// so "a/wave.json" and "b/wave.json" both answer to "wave". The returned pointer refers into this
// component's own fields.
const ClipAsset* Animation::find_clip(std::string_view name) const {
  if (clip && clip.name() == name) return &clip;
  for (const ClipAsset& c : clips) {
    if (c && c.name() == name) return &c;
  }
  return nullptr;
}

bool Animation::start_clip(const ClipAsset& asset) {
  if (!is_active_and_enabled()) {
    log::warningf("{}: clip \"{}\" not played: the animation is disabled or its object inactive", describe(),
                  asset.name());
    return false;
  }
  player_->play(asset.clip, asset.name(), object(), *this);
  return true;
}

bool Animation::play() {
  if (!clip) {
    log::warningf("{}: no default clip to play", describe());
    return false;
  }
  return start_clip(clip);
}

bool Animation::play(std::string_view name) {
  const ClipAsset* asset = find_clip(name);
  if (!asset) {
    log::warningf("{}: no clip named \"{}\" to play", describe(), name);
    return false;
  }
  return start_clip(*asset);
}

void Animation::stop() { player_->stop(); }

bool Animation::is_playing() const { return player_->playing(); }

bool Animation::is_playing(std::string_view name) const {
  return player_->playing() && player_->clip_name() == name;
}

void Animation::on_enable() {
  // Without a default clip this stays silent, whereas play() warns.
  if (play_automatically && clip) start_clip(clip);
}

void Animation::on_disable() { player_->stop(); }

namespace anim_detail {

void advance_animations(float dt) {
  live().for_each([dt](Animation& a) {
    if (!a.player_->playing() || !a.is_active_and_enabled() || a.object().is_destroying()) return;
    try {
      a.player_->advance(dt, Ref<Component>(&a));
    } catch (const std::exception& e) {
      log::exception(a.describe() + " clip", e);
      // Stopped so that a clip that throws is logged once, not again every frame.
      a.player_->stop();
    }
  });
}

}  // namespace anim_detail
}  // namespace engine
