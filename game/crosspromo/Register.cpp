/*
 * Binds the cross-promotion behaviours to the type names the engine knows them by.
 */
#include "game/crosspromo/Register.h"

#include "game/crosspromo/ItemLoader.h"
#include "game/crosspromo/ItemView.h"
#include "game/crosspromo/MoreAppsHandler.h"
#include "game/crosspromo/MoreAppsScrollController.h"
#include "game/crosspromo/NativeAdsHandler.h"
#include "game/crosspromo/PromoPageToggle.h"
#include "game/crosspromo/SelfCrossPromotionHandler.h"
#include "game/crosspromo/VideoPromo.h"

namespace game::crosspromo {

void register_types() {
  // Scenes use the string, not the class name, so the class can be renamed freely while a changed
  // string would no longer match them. This is the one entry where the two differ; the others
  // repeat their class name without its namespace.
  engine::register_type<VideoPromo>("GifCrossPromotionHandler_Kiv");
  engine::register_type<MoreGamesForCrossPromo_Kiv>("MoreGamesForCrossPromo_Kiv");
  engine::register_type<SelfCrossPromotionHandler>("SelfCrossPromotionHandler");
  engine::register_type<NativeAdsHandler>("NativeAdsHandler");
  engine::register_type<MoreAppsHandler>("MoreAppsHandler");
  engine::register_type<PromoPageToggle>("PromoPageToggle");
  engine::register_type<Mirelo::MoreAppsPage::ItemLoader>("ItemLoader");
  engine::register_type<Mirelo::MoreAppsPage::ItemView>("ItemView");
  engine::register_type<Mirelo::MoreAppsPage::MoreAppsScrollController>("MoreAppsScrollController");
}

}  // namespace game::crosspromo
