/*
 * Registers the animation components as scene types and hooks one ordered animation step into each
 * runtime's world.
 */
#include "engine/anim/AnimTypes.h"

#include "FrameClock.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipAsset.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Path.h"
#include "engine/anim/Tweens.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {

void register_anim_types() {
  register_type<Path>("Path");
  register_type<Animation>("Animation");
  register_type<Animator>("Animator");
  register_type<ParticleSystem>("ParticleSystem");
}

void animate_frame() {
  // Set before anything advances, so a tween or clip started by a callback during this phase no
  // longer counts as started ahead of it.
  anim_detail::mark_animated();
  tween::update();
  const float dt = Time::delta_time();
  anim_detail::advance_animations(dt);
  anim_detail::advance_animators(dt);
  // Comes last because simulate() reads the object's position, which tweens and clips may just
  // have moved.
  anim_detail::advance_particles(dt);
}

void install_anim_hooks() {
  static PerRuntime<bool> installed;  // the hooks belong to each runtime's world
  if (*installed) return;
  installed = true;
  World& w = World::get();
  w.add_hook(Phase::animate, "animation", [] { animate_frame(); });
  w.add_hook(Phase::frame_end, "animation frame end", [] { anim_detail::mark_frame_ended(); });
  SceneManager::add_asset_release([] { ClipLibrary::release_unused(); });
}

}  // namespace engine
