/*
 * Fills the more-apps list in two stages: configured rows at start, then rows from the current
 * descriptor. updateUI runs as a routine of the refresh cycle and fetches pictures one at a time,
 * so rows appear gradually.
 */
#include "game/crosspromo/MoreAppsHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/crosspromo/ItemLoader.h"
#include "game/crosspromo/MoreAppsScrollController.h"
#include "game/crosspromo/PromoLinks.h"
#include "game/crosspromo/Utils.h"

namespace game {

using Mirelo::MoreAppsPage::ItemLoader;
using Mirelo::MoreAppsPage::MoreAppsScrollController;

engine::PerRuntime<bool> MoreAppsHandler::_updatesChecked{false};

void MoreAppsHandler::reflect(engine::TypeBuilder<MoreAppsHandler>& t) {
  reflect_switches(t);
  t.field("_moreAppsBtn", &MoreAppsHandler::_moreAppsBtn);
}

void MoreAppsHandler::start() {
  take_switches();
  refresh_.configFileUrl.clear();
  loadStaticItems();
  begin_refresh(false);
}

void MoreAppsHandler::loadStaticItems() {
  ItemLoader* loader = object().get_component<ItemLoader>();
  if (!loader) return;
  MoreAppsScrollController* page = object().get_component<MoreAppsScrollController>();
  const std::string own = crosspromo::own_package_id();
  if (page)
    for (const auto& e : loader->AndroidApps)
      if (e.AppId != own) page->AddItem(ItemContainer{e.AppIcon, e.AppName, getBtnAction(e.AppId)});
  // The rows are built from copies of the icon and name, so the loader can go once they are added.
  engine::destroy(loader, 0.1f);
}

engine::Routine<> MoreAppsHandler::updateUI(bool forceReplace) {
  if (!refresh_._currentDesc) {
    engine::log::error(refresh_.message("desciptor is NULL"));
    co_return;
  }
  // A copy, because the loop suspends during downloads and the current descriptor may be replaced
  // meanwhile.
  const std::vector<AppItem> items = refresh_._currentDesc->Items;
  const std::string own = crosspromo::own_package_id();
  bool cleared = false;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (forceReplace || !crosspromo::file_exists(refresh_.picture_file(i))) {
      const bool ok = co_await refresh_.downloadImage(i);
      if (!ok) {
        engine::log::error(refresh_.message("Failded to load image"));
        continue;
      }
    }
    // Skipped items keep their number, since i also names the picture file: if item 1 fails to
    // load, item 2 still uses picture 2.
    if (SplashLoadCrossPromotion || items[static_cast<std::size_t>(i)].Id == own) continue;
    MoreAppsScrollController* page = object().get_component<MoreAppsScrollController>();
    if (!page) continue;
    // The configured rows stay until the first downloaded app takes their place.
    if (!cleared) {
      page->ClearList();
      cleared = true;
    }
    page->AddItem(ItemContainer{Mirelo::MoreAppsPage::Utils::GetSprite(i), items[static_cast<std::size_t>(i)].AppTitle,
                                getBtnAction(items[static_cast<std::size_t>(i)].Id)});
  }
  // A forced pass already follows a newer descriptor, so only an ordinary pass starts the check,
  // and only while the run's flag is clear.
  if (!SplashLoadCrossPromotion && !forceReplace && !*_updatesChecked) checkForUpdates();
}

}  // namespace game
