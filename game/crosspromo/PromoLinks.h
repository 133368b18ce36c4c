#pragma once
// Store pages of promoted apps. Every link of the promos that leaves the game goes through here,
// and so through the parental gate.

#include <functional>
#include <string>

namespace game::crosspromo {

// This application's own package identifier (the running app is never promoted).
std::string own_package_id();
// Whether the device reports any network reachability.
bool reachable();
// An action that opens the store's details page of `package_id` ("...details?id=<package_id>").
std::function<void()> store_action(const std::string& package_id);
// An action that opens `address` (the maker's page of other games).
std::function<void()> address_action(const std::string& address);

}  // namespace game::crosspromo
