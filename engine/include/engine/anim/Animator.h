#pragma once
// Animator: plays its clip while it is enabled, from the clip's start at each enable; the clip's
// own wrap says whether it loops or holds its last pose. Disabling it stops the clip where it is.

#include <memory>

#include "engine/anim/ClipAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

namespace anim_detail {
class ClipPlayer;
void advance_animators(float dt);
}  // namespace anim_detail

class Animator : public Behaviour {
 public:
  Animator();
  ~Animator() override;
  static void reflect(TypeBuilder<Animator>& t);

  ClipAsset clip;      // "clip"
  float speed = 1.0f;  // "speed": clip seconds per second of game time (0 holds the pose)

  // True while the clip plays (an ended "once" clip does not).
  bool is_playing() const;
  // Seconds into the clip.
  float time() const;
  // Restarts the clip from its start (when active and enabled).
  void restart();

  void on_enable() override;
  void on_disable() override;
  void on_loaded() override;

 private:
  friend void anim_detail::advance_animators(float dt);
  std::unique_ptr<anim_detail::ClipPlayer> player_;
};

}  // namespace engine
