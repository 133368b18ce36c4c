/*
 * Shows or hides one scene object through two operations registered by name; while `page` is
 * unset, both do nothing.
 */
#include "game/crosspromo/PromoPageToggle.h"

#include "engine/core/SceneObject.h"

namespace game {

void PromoPageToggle::reflect(engine::TypeBuilder<PromoPageToggle>& t) {
  t.field("page", &PromoPageToggle::page).op("Open", &PromoPageToggle::Open).op("Close", &PromoPageToggle::Close);
}

void PromoPageToggle::Open() {
  if (page) page->set_active(true);
}

void PromoPageToggle::Close() {
  if (page) page->set_active(false);
}

}  // namespace game
