#pragma once
// The refresh cycle shared by the picture promos (self promotion, rotating promo, more-apps page):
// read the cached descriptor, download a newer one once a run, keep one PNG per item. Each handler
// owns one PromoRefresh configured by its profile; the routines here run as the handler's own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/crosspromo/PromoDescriptor.h"

namespace game::crosspromo {

struct PromoProfile {
  std::string_view prefix;          // of every log line: "SelfCrossPromo: "
  std::string_view cache_file;      // "Mirelo_SelfCrossPromo.json"
  std::string_view picture_prefix;  // "SelfCrossPromo_"
  bool parse_error_with_reason;     // the parse error is followed by the reason
  bool log_body_on_download;        // logs the downloaded body itself (else "Descriptor downloaded" when logOn)
  bool needs_reachability;          // downloads only while the device reports reachability
  bool www_error_prefixed;          // a failed download logs "<prefix>WWW error: <text>"
  bool log_picture_body;            // logs a downloaded picture's body (escaped, cut short)
};

extern const PromoProfile self_promo_profile;
extern const PromoProfile native_ads_profile;
extern const PromoProfile more_apps_profile;

class PromoRefresh {
 public:
  using UpdateUi = std::function<engine::Routine<>(bool forceReplace)>;

  explicit PromoRefresh(const PromoProfile& profile) : profile_(&profile) {}

  bool loader = false;  // SplashLoadCrossPromotion
  bool logOn = false;
  std::string configFileUrl;
  std::optional<CrossPromoDescriptor> _currentDesc;

  const PromoProfile& profile() const { return *profile_; }
  std::string message(std::string_view text) const;  // the prefix and `text`
  std::string cache_file() const;
  std::string picture_file(int index) const;
  bool cache_exists() const;

  std::optional<CrossPromoDescriptor> parse(std::string_view text) const;
  // _currentDesc = the parsed cache (none when unreadable or unparsable).
  void loadConfig();
  // GET configFileUrl; a success runs descriptor_update.
  engine::Routine<> DownloadJsonDescriptor(UpdateUi update_ui);
  // Applies a downloaded descriptor: newer replaces the cache and redraws with forceReplace.
  engine::Routine<> descriptor_update(std::string text, UpdateUi update_ui);
  // Fetches the picture of item `index` into its file; true when a valid PNG was stored.
  engine::Routine<bool> downloadImage(int index);
  // Downloads each missing (or, forced, every) picture one after another; failures are logged.
  engine::Routine<> picture_pass(bool forceReplace);

 private:
  const PromoProfile* profile_;
};

}  // namespace game::crosspromo
