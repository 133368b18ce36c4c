#pragma once
// How the picture promos start: the ads switch, the cached descriptor or a first download.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/crosspromo/PromoRefresh.h"

namespace game::crosspromo {

// The hub's descriptor address `link`, or nullopt when the promos are off (remote "showAds" false
// and not testing) or there is no hub.
std::optional<std::string> promo_link(std::string AssignAdIds_Kiv::*link);

// Shows the cache and later checks for a newer descriptor, or downloads one at once when nothing
// usable is cached (a cache that cannot be parsed counts as none, so it heals). `needs_reachability`:
// the first download waits for a network the device reports.
void start_refresh(PromoRefresh& refresh, engine::Behaviour& owner, const std::function<void()>& check_for_updates,
                   const PromoRefresh::UpdateUi& update_ui, bool needs_reachability);

}  // namespace game::crosspromo
