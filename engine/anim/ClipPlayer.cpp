/*
 * Applies a clip's sampled values to scene objects. play() resolves each track to a target once,
 * giving bindings with the same indexes as the clip's tracks; each advance() then moves the clock,
 * samples the clip and has apply() write sample i through binding i. Writing an "active" value can
 * run code that destroys, restarts or stops this very player, so advance() and apply() watch the
 * owner Ref and a generation counter that play() increases.
 */
#include "ClipPlayer.h"

#include <cmath>

#include "FrameClock.h"
#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::anim_detail {
namespace {

bool needs_tint(ClipProperty p) { return p == ClipProperty::color_a || p == ClipProperty::sprite; }

void set_number(Transform& t, ClipProperty p, float v) {
  switch (p) {
    case ClipProperty::position_x:
    case ClipProperty::position_y:
    case ClipProperty::position_z: {
      glm::vec3 pos = t.local_position();
      // Turns the property into a vector index 0 to 2, which needs position_x, position_y and
      // position_z to stay consecutive in the enum. The whole vector is read first so the other
      // axes keep their values.
      pos[static_cast<int>(p) - static_cast<int>(ClipProperty::position_x)] = v;
      t.set_local_position(pos);
      break;
    }
    case ClipProperty::rotation_z: {
      glm::vec3 e = t.local_euler_angles();
      e.z = v;
      t.set_local_euler_angles(e);
      break;
    }
    case ClipProperty::scale_x:
    case ClipProperty::scale_y: {
      glm::vec3 s = t.local_scale();
      s[p == ClipProperty::scale_x ? 0 : 1] = v;
      t.set_local_scale(s);
      break;
    }
    default: break;
  }
}

}  // namespace

void ClipPlayer::play(std::shared_ptr<const AnimationClip> clip, std::string name, SceneObject& root,
                      const Component& owner) {
  // Compared with the last clip only, so alternating between two faulty clips warns at every
  // switch.
  const bool warn = clip.get() != warned_for_;  // a clip replayed by every press warns once
  warned_for_ = clip.get();
  clip_ = std::move(clip);
  name_ = std::move(name);
  time_ = 0.0;
  ++generation_;
  playing_ = clip_ != nullptr;
  // Decides whether the first advance() counts time. A clip started before the animate phase in a
  // 0.016 s frame shows its pose at 0 in that frame and at 0.016 s of play one such frame later.
  fresh_ = before_animate_this_frame();
  bindings_.clear();
  if (!clip_) return;
  bindings_.resize(clip_->tracks().size());
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const ClipTrack& track = clip_->tracks()[i];
    Binding& b = bindings_[i];
    SceneObject* target = track.path.empty() ? &root : root.transform().find(track.path);
    if (!target) {
      if (warn) {
        log::warningf("{}: clip \"{}\" animates \"{}\", which '{}' does not have; that track is skipped",
                      owner.describe(), name_, track.path, root.name());
      }
      // The binding stays in place but empty, because removing it would shift every later track
      // onto the wrong target.
      continue;
    }
    b.target = target;
    if (!needs_tint(track.property)) continue;
    for (const auto& c : target->components()) {
      if (auto* tint = dynamic_cast<Tintable*>(c.get())) {
        b.tint = tint;
        // `tint` is a plain pointer into this component, so the Ref is what reveals that the
        // component has gone. The first Tintable in component order is used.
        b.tint_owner = c.get();
        break;
      }
    }
    if (!b.tint && warn) {
      log::warningf("{}: clip \"{}\" sets {} of '{}', which has no image or sprite to change; that track is skipped",
                    owner.describe(), name_, clip_property_name(track.property), target->name());
    }
  }
}

void ClipPlayer::advance(float dt, const Ref<Component>& owner) {
  if (!playing_ || !clip_) return;
  if (fresh_) {
    fresh_ = false;
    dt = 0.0f;
  }
  // Negative steps count as 0, so the clock does not run backwards.
  time_ += std::max(0.0f, dt);
  const double duration = clip_->duration();
  // Wrapping here keeps the double small, so the float passed to sample() does not lose precision
  // over a long loop.
  if (clip_->wrap() == ClipWrap::loop && duration > 0.0) time_ = std::fmod(time_, duration);
  const float t = static_cast<float>(time_);
  clip_->sample(t, samples_);
  // Worked out before apply(), which may replace the clip through a hook.
  const bool done = clip_->finished(t);
  const unsigned generation = generation_;
  // False means the owner is gone and this player with it, so no member may be touched from here
  // on.
  if (!apply(owner)) return;
  // If a hook called play() during apply(), the new run must not be ended by the old one
  // finishing.
  if (done && generation == generation_) playing_ = false;
}

bool ClipPlayer::apply(const Ref<Component>& owner) {
  const unsigned generation = generation_;
  for (std::size_t i = 0; i < samples_.size() && i < bindings_.size(); ++i) {
    const ClipSample& s = samples_[i];
    Binding& b = bindings_[i];
    SceneObject* o = b.target.get();
    if (!o) continue;
    switch (s.property) {
      case ClipProperty::color_a:
        if (b.tint && b.tint_owner) b.tint->set_alpha(std::get<float>(s.value));
        break;
      case ClipProperty::sprite: {
        const std::string_view path = std::get<std::string_view>(s.value);
        // sprite_applied is needed because applied_sprite starts empty: without it an empty path
        // in the first key would look already written.
        if (b.tint && b.tint_owner && (!b.sprite_applied || b.applied_sprite != path)) {
          b.applied_sprite = std::string(path);
          b.sprite_applied = true;
          b.tint->set_sprite_path(path);
        }
        break;
      }
      case ClipProperty::active: {
        const bool on = std::get<bool>(s.value);
        // Compared with the object's current state and not the last value written, so a change
        // made elsewhere is put back on the next advance.
        if (o->active_self() == on) break;
        o->set_active(on);
        // Showing and hiding ran other hooks: this player may be gone, restarted or stopped.
        if (!owner) return false;
        // The remaining samples belong to a run that has been replaced or stopped, so they are
        // dropped; the player itself still exists, hence true.
        if (generation != generation_ || !playing_) return true;
        break;
      }
      default:
        set_number(o->transform(), s.property, std::get<float>(s.value));
        break;
    }
  }
  return true;
}

}  // namespace engine::anim_detail
