#pragma once
// Wiring of the animation module into the engine.

namespace engine {

// Registers Path, Animation, Animator and ParticleSystem with the type registry; safe to call twice.
void register_anim_types();

// Adds the module's frame hooks, once: the animate phase advances tweens, then clips, then
// particles (so emitters follow objects moved this frame); unload_unused_assets forgets unused
// clips. Safe to call twice.
void install_anim_hooks();

// One animate phase by hand (the hook's work): tweens, Animation and Animator clips, particles.
void animate_frame();

}  // namespace engine
