#include "game/shell/SceneSteps.h"

#include "engine/core/SceneObject.h"
#include "game/ads/ads_sequence.h"

namespace game {

void step_ad_sequence() {
  engine::Ref<engine::SceneObject> seq = engine::SceneObject::find("ad_sequence");
  seq->get<ads_sequence>().checking_counter();
}

}  // namespace game
