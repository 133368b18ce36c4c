#pragma once
// Animation: plays clips (ClipAsset.h) on its object and the object's descendants, on demand or
// whenever it is enabled. Clips advance on game time in the frame's animate phase; a component
// that is disabled, or whose object is hidden, stops (the pose stays as last written).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/ClipAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

namespace anim_detail {
class ClipPlayer;
void advance_animations(float dt);
}  // namespace anim_detail

class Animation : public Behaviour {
 public:
  Animation();
  ~Animation() override;
  static void reflect(TypeBuilder<Animation>& t);

  ClipAsset clip;                  // "clip": the default clip
  std::vector<ClipAsset> clips;    // "clips": further clips, played by name
  bool play_automatically = true;  // "play_automatically": the default clip starts on every enable

  // Plays the default clip from its start (again, when it already plays). Returns false, with a
  // warning, when there is no clip or the component is not active and enabled.
  bool play();
  // Plays the clip called `name` (a file name without its extension, "tea_pour") from its start.
  bool play(std::string_view name);
  // Stops playing; the objects keep the pose last written.
  void stop();
  bool is_playing() const;
  bool is_playing(std::string_view name) const;
  // The default or listed clip called `name`, or nullptr.
  const ClipAsset* find_clip(std::string_view name) const;

  void on_enable() override;
  void on_disable() override;

 private:
  friend void anim_detail::advance_animations(float dt);
  bool start_clip(const ClipAsset& asset);
  std::unique_ptr<anim_detail::ClipPlayer> player_;
};

}  // namespace engine
