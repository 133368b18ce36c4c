/*
 * Answers what the promos ask about the device and this app, and builds link actions to be run
 * later.
 */
#include "game/crosspromo/PromoLinks.h"

#include "engine/net/Reachability.h"
#include "game/shell/GatedLink.h"
#include "services/Runtime.h"

namespace game::crosspromo {

std::string own_package_id() { return services::current().config().package_id; }

bool reachable() { return engine::net::reachability() != engine::net::Reachability::none; }

std::function<void()> store_action(const std::string& package_id) {
  return [package_id] {
    // The page is looked up when the action runs, not when it is made; without one nothing opens.
    if (const auto page = services::current().links().store_page(package_id)) open_after_gate(*page);
  };
}

std::function<void()> address_action(const std::string& address) {
  return [address] { open_after_gate(address); };
}

}  // namespace game::crosspromo
