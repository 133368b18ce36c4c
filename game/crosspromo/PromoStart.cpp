/*
 * Decides whether a picture promo runs and how it begins. promo_link yields an address or keeps
 * the promo idle; start_refresh then draws a usable cache through update_ui, or goes straight to
 * check_for_updates when there is none.
 */
#include "game/crosspromo/PromoStart.h"

#include "engine/core/Log.h"
#include "game/crosspromo/PromoLinks.h"
#include "services/Runtime.h"

namespace game::crosspromo {

std::optional<std::string> promo_link(std::string AssignAdIds_Kiv::*link) {
  AssignAdIds_Kiv* hub = AssignAdIds_Kiv::instance->get();
  const bool show_ads = services::current().remote_settings().get_bool("showAds", false);
  // The fallback value is false, so without a "showAds" setting the promos run only where a hub
  // has TestingInEditor set.
  if (!show_ads && !(hub && hub->TestingInEditor)) return std::nullopt;
  if (!hub) {
    engine::log::warning("Cross-promotion: no ad hub, so no descriptor address");
    return std::nullopt;
  }
  return hub->*link;
}

void start_refresh(PromoRefresh& refresh, engine::Behaviour& owner, const std::function<void()>& check_for_updates,
                   const PromoRefresh::UpdateUi& update_ui, bool needs_reachability) {
  if (refresh.cache_exists()) {
    refresh.loadConfig();
    if (refresh._currentDesc) owner.start_routine(update_ui(false), "updateUI");
    else {
      engine::log::warning(refresh.message("cached descriptor cannot be used; fetching it again"));
      check_for_updates();
    }
  } else if (!needs_reachability || reachable()) {
    check_for_updates();
  }
  if (refresh.logOn) engine::log::info(refresh.message("data path: ") + refresh.cache_file());
}

}  // namespace game::crosspromo
