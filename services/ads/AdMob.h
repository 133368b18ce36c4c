#pragma once
// The AdMob network as the game uses it: start-up, ad requests, one banner at a time, interstitials
// and the one rewarded-video object. Events reach each object's listener from update().

#include <functional>
#include <memory>
#include <string>

#include "services/ads/AdTypes.h"

namespace services::ads {

// An ad request; interstitial and rewarded requests may be marked for child-directed treatment.
struct AdRequest {
  bool child_directed = false;
};

enum class AdEventType { loaded, failed_to_load, opening, started, rewarded, closed, leaving_application };
const char* event_name(AdEventType type);

struct AdEvent {
  AdEventType type = AdEventType::loaded;
  std::string message;       // failed_to_load: why
  std::string reward_type;   // rewarded
  double reward_amount = 0;  // rewarded

  static AdEvent of(AdEventType type) { return {type, {}, {}, 0}; }
  static AdEvent failed(std::string message) { return {AdEventType::failed_to_load, std::move(message), {}, 0}; }
  static AdEvent reward(std::string type, double amount) { return {AdEventType::rewarded, {}, std::move(type), amount}; }
};
using AdListener = std::function<void(const AdEvent&)>;

// Events: loaded, failed_to_load, opening, closed, leaving_application.
class AdMobBanner {
 public:
  virtual ~AdMobBanner() = default;
  virtual void set_listener(AdListener listener) = 0;
  virtual void load(const AdRequest& request) = 0;
  // Shows the strip (once it has loaded); hide() keeps it for a later show().
  virtual void show() = 0;
  virtual void hide() = 0;
  // Removes the strip for good; later calls only log.
  virtual void destroy() = 0;
};

// Events: loaded, failed_to_load, opening, closed, leaving_application.
class AdMobInterstitial {
 public:
  virtual ~AdMobInterstitial() = default;
  // Without a listener the events are dropped.
  virtual void set_listener(AdListener listener) = 0;
  virtual void load(const AdRequest& request) = 0;
  // True from the loaded event until the ad is shown.
  virtual bool is_loaded() const = 0;
  // Shows the loaded ad full screen; without a loaded ad it only logs.
  virtual void show() = 0;
};

// Events: loaded, failed_to_load, opening, started, rewarded, closed, leaving_application.
class AdMobRewardedVideo {
 public:
  virtual ~AdMobRewardedVideo() = default;
  virtual void set_listener(AdListener listener) = 0;
  virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
};

class AdMob {
 public:
  virtual ~AdMob() = default;
  // Starts the network; `on_complete` runs from a later update().
  virtual void initialize(std::function<void()> on_complete) = 0;
  // A new banner for `unit_id`; shared with the caller, which may keep it as long as it likes.
  virtual std::shared_ptr<AdMobBanner> create_banner(const std::string& unit_id, BannerSize size,
                                                     BannerPosition position) = 0;
  virtual std::shared_ptr<AdMobInterstitial> create_interstitial(const std::string& unit_id) = 0;
  // The network's one rewarded-video object; it lives as long as this network.
  virtual AdMobRewardedVideo& rewarded_video() = 0;
  // Advances loads by `dt` unscaled seconds and delivers the queued events.
  virtual void update(double dt) = 0;
};

}  // namespace services::ads
