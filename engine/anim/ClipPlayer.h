#pragma once
// Plays one AnimationClip on an object and its descendants: binds each track to its object when
// play starts, then writes the sampled pose every advance. Transform tracks write local values;
// colour and sprite tracks go through the target's Tintable; "active" tracks show and hide.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Component;
class Tintable;

namespace anim_detail {

class ClipPlayer {
 public:
  // Starts `clip` from its beginning on `root`'s tree. Tracks whose object or Tintable is missing
  // are logged once (naming `owner`) and skipped.
  void play(std::shared_ptr<const AnimationClip> clip, std::string name, SceneObject& root, const Component& owner);
  // Ends playing; the pose stays as last written.
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }
  const std::string& clip_name() const { return name_; }
  double time() const { return time_; }

  // Advances by `dt` seconds and writes the pose; a "once" clip writes its last pose and stops.
  // `owner` is checked after every show/hide, since those run other components' hooks.
  void advance(float dt, const Ref<Component>& owner);

 private:
  struct Binding {
    Ref<SceneObject> target;  // empty when the track's object was not found
    Tintable* tint = nullptr; // checked against `tint_owner` before use
    Ref<Component> tint_owner;
    std::string applied_sprite;  // stepped values are written only when they change
    bool sprite_applied = false;
  };
  bool apply(const Ref<Component>& owner);

  std::shared_ptr<const AnimationClip> clip_;
  std::string name_;
  std::vector<Binding> bindings_;  // one per track
  std::vector<ClipSample> samples_;
  const AnimationClip* warned_for_ = nullptr;  // missing tracks are logged once per clip
  unsigned generation_ = 0;                   // bumped by every play
  double time_ = 0.0;
  bool playing_ = false;
  bool fresh_ = false;  // started this frame before the animate phase: no time of its own yet
};

}  // namespace anim_detail
}  // namespace engine
