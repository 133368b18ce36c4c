/*
 * Starts a one-app promo from the hub's address and draws its random pick. With no address, start
 * returns before any refresh and the picture stays hidden.
 */
#include "game/crosspromo/SingleAppPromo.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/crosspromo/PromoLinks.h"
#include "game/crosspromo/PromoStart.h"

namespace game {

void SingleAppPromo::start() {
  take_switches();
  if (!SplashLoadCrossPromotion && PromoImage) PromoImage->object().set_active(false);
  const auto link = crosspromo::promo_link(link_);
  if (!link) return;
  refresh_.configFileUrl = *link;
  begin_refresh(true);
}

void SingleAppPromo::show_random_app(std::initializer_list<engine::ui::Button*> buttons) {
  // The descriptor must be set: it is read here without a test.
  const auto& items = refresh_._currentDesc->Items;
  engine::Sprite picture;
  if (!items.empty()) {
    // Three items give 0, 1 or 2, and the same index selects the picture.
    randomNumberofApps = engine::Random::range(0, static_cast<int>(items.size()));
    id = items[static_cast<std::size_t>(randomNumberofApps)].Id;
    if (id != crosspromo::own_package_id()) picture = picture_of_(randomNumberofApps);
  }
  if (engine::ui::Image* image = PromoImage.get()) {
    image->sprite = picture;
    image->object().set_active(picture.valid());
  }
  for (engine::ui::Button* b : buttons)
    if (b) {
      b->on_click.remove_all_listeners();
      // With an empty item list, id still holds the previous app, so the buttons keep opening that
      // one.
      if (!id.empty()) b->on_click.add_listener(getBtnAction(id));
    }
}

}  // namespace game
