/*
 * Looks the ad sequence object up by name at each call instead of keeping a reference, and parks a
 * button by disabling it and zeroing its local position.
 */
#include "game/shell/SceneSteps.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ads/ads_sequence.h"

namespace game {

void step_ad_sequence() {
  engine::Ref<engine::SceneObject> seq = engine::SceneObject::find("ad_sequence");
  seq->get<ads_sequence>().checking_counter();
}

void reset_button(engine::Behaviour& self) {
  if (auto* b = self.object().get_component<engine::ui::Button>()) b->set_enabled(false);
  self.transform().set_local_position({0, 0, 0});
}

}  // namespace game
