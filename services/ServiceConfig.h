#pragma once
// Settings of the service layer, read from the --config JSON file. Only the keys below are read;
// other top-level keys belong to other parts of the program and are ignored.
//
// {
//   "data_dir": "/path",                  // folder of analytics.jsonl, shares.jsonl, notifications.json
//                                         // (--data-dir wins when given)
//   "pictures_dir": "/path",              // shared pictures are also copied here; absent: no copies
//   "network": "offline" | "online",      // forced network state; absent: the device decides
//   "remote_settings": {
//     "address": "https://host/remote.json",   // fetched once at start; none by default
//     "values": { "showAds": true, ... },      // inline document used instead of a fetch (tests)
//     "delay": 0.5                              // seconds before inline values arrive (default 0)
//   },
//   "store": { "host": "play.google.com", "package": "org.playrooms.game" },
//   "ads": {                                  // desktop test networks; every kind fills after 1 s
//     "admob":    { "banner": {"fill": true, "delay": 1}, "interstitial": {...}, "rewarded": {...} },
//     "applovin": { "banner": {...}, "interstitial": {...}, "rewarded": {...} },
//     "velto":    { "interstitial": {...}, "rewarded": {...} }   // default and "rewardedVideo" placements
//   }
// }
//
// A field of the wrong type or value is logged as an error naming it, and its default is kept.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/ads/AdTypes.h"

namespace services {

enum class NetworkState { automatic, offline, online };
const char* network_state_name(NetworkState state);

struct RemoteSettingsConfig {
  std::string address;                         // empty: no remote settings
  std::optional<nlohmann::json> inline_values; // set: used instead of fetching `address`
  double inline_delay_seconds = 0;
};

struct ServiceConfig {
  std::filesystem::path data_dir;
  std::optional<std::filesystem::path> pictures_dir;
  NetworkState network = NetworkState::automatic;
  RemoteSettingsConfig remote;
  std::string store_host = "play.google.com";
  std::string package_id = "org.playrooms.game";
  ads::NetworkAdPlans admob;
  ads::NetworkAdPlans applovin;
  ads::NetworkAdPlans velto;
};

// Reads the service settings out of a parsed --config document; bad fields are logged and defaulted.
ServiceConfig parse_service_config(const nlohmann::json& document);
// The same from JSON text (comments allowed); malformed text logs an error and gives the defaults.
ServiceConfig parse_service_config_text(std::string_view text);
// The same from a file; a missing or unreadable file logs an error and gives the defaults.
ServiceConfig load_service_config(const std::filesystem::path& file);

}  // namespace services
