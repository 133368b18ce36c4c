#pragma once
// Short ways to the networks and device facilities the ad behaviours ask at call time.

#include <string>

#include "engine/net/Reachability.h"
#include "services/Runtime.h"

namespace game::adnet {

inline bool reachable() { return engine::net::reachability() != engine::net::Reachability::none; }
// The remote master switch "showAds" (default false).
inline bool show_ads() { return services::current().remote_settings().get_bool("showAds", false); }
inline services::ads::Velto& velto() { return services::current().velto(); }
inline services::ads::AppLovin& applovin() { return services::current().applovin(); }
inline void long_toast(std::string text) {
  services::current().toasts().show(std::move(text), services::ToastLength::long_toast);
}

// The function text that the framework's guarded handlers report.
inline constexpr const char* no_function = "function not set";

}  // namespace game::adnet
