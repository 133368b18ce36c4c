#pragma once
// Internal: a behaviour's dispatch state and the hook bits of its class, for the world's passes
// and the contact delivery. Game code never sees this header, so changing how the frame picks
// whom to call rebuilds the engine only.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace detail {
// Groups of contact hook bits the contact delivery asks about.
inline constexpr unsigned hook_contacts = hook_trigger_enter | hook_trigger_stay | hook_trigger_exit |
                                          hook_collision_enter | hook_collision_stay | hook_collision_exit;
inline constexpr unsigned hook_stays = hook_trigger_stay | hook_collision_stay;
}  // namespace detail

struct BehaviourAccess {
  // What the frame's passes ask of a behaviour, in one byte.
  static constexpr std::uint8_t pass_live = 1;     // on_enable ran, no on_disable since, not dying
  static constexpr std::uint8_t pass_started = 2;  // start has run
  static std::uint8_t passes(const Behaviour& b) { return b.passes_; }
  // Recomputes the byte from the lifecycle flags; called wherever one of them changes.
  static void refresh_passes(Behaviour& b) {
    b.passes_ = static_cast<std::uint8_t>((b.enable_called_ && !b.dying_ ? pass_live : 0) |
                                          (b.started_ ? pass_started : 0));
  }
  // Whether the class overrides any hook of `bits` (detail::BehaviourHook); the engine skips the rest.
  static bool has_hook(const Behaviour& b, unsigned bits) { return (b.hooks_ & bits) != 0; }

  // The contact hook bits that some behaviour of `o` overrides, kept as components come and go.
  static unsigned contact_hooks(const SceneObject& o) { return o.contact_hooks_; }
  // A count that changes whenever any object's contact hook bits do.
  static unsigned contact_hooks_epoch();
  // Recomputes `o`'s bits from its components (after one was removed).
  static void refresh_contact_hooks(SceneObject& o);
};

}  // namespace engine
