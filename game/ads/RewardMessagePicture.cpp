/*
 * Shows a picture above its siblings and hides it again through a timer that calls Hide by name.
 */
#include "game/ads/RewardMessagePicture.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdPanels.h"

namespace game {

void RewardMessagePicture::reflect(engine::TypeBuilder<RewardMessagePicture>& t) {
  t.field("seconds", &RewardMessagePicture::seconds);
  t.op("Show", &RewardMessagePicture::Show).op("Hide", &RewardMessagePicture::Hide);
}

void RewardMessagePicture::Show() {
  object().set_active(true);
  object().transform().set_as_last_sibling();
  centre_on_canvas(object());
  // A second Show drops the earlier timer, so the time counts from the latest call: shown at 0 s
  // and again at 2 s, the picture closes at 4.5 s.
  cancel_invoke("Hide");
  invoke("Hide", seconds);
}

void RewardMessagePicture::Hide() {
  cancel_invoke("Hide");
  object().set_active(false);
}

}  // namespace game
