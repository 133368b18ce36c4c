#pragma once
// The AppLovin network as the game uses it. Its events are texts addressed to a receiver named by
// the game (a scene object's name); the engine installs the sink that delivers them.

#include <functional>
#include <string>

namespace services::ads {

// The event texts of the AppLovin test network.
namespace applovin_event {
inline constexpr const char* interstitial_loaded = "LOADEDINTER";
inline constexpr const char* interstitial_load_failed = "LOADINTERFAILED";
inline constexpr const char* interstitial_displayed = "DISPLAYEDINTER";
inline constexpr const char* interstitial_hidden = "HIDDENINTER";
inline constexpr const char* rewarded_loaded = "LOADED";
inline constexpr const char* rewarded_load_failed = "LOADFAILED";
inline constexpr const char* rewarded_started = "VIDEOSTARTED";
// Followed by "|<amount>|<reward name>", e.g. "REWARDAPPROVEDINFO|1|reward".
inline constexpr const char* reward_approved = "REWARDAPPROVEDINFO";
inline constexpr const char* rewarded_stopped = "VIDEOSTOPPED";
inline constexpr const char* rewarded_hidden = "HIDDENREWARDED";
inline constexpr const char* banner_loaded = "LOADEDBANNER";
inline constexpr const char* banner_load_failed = "LOADBANNERFAILED";
}  // namespace applovin_event

enum class BannerX { left, center, right };
enum class BannerY { top, center, bottom };

class AppLovin {
 public:
  // Receives (receiver name, event text) from update().
  using EventSink = std::function<void(const std::string& receiver, const std::string& event)>;

  virtual ~AppLovin() = default;
  virtual void set_sdk_key(std::string key) = 0;
  // Marks every later ad request for child-directed treatment (set before initialize()).
  virtual void set_child_directed(bool child_directed) = 0;
  // Starts the network with the key set before; without a key it stays off (logged).
  virtual void initialize() = 0;
  // Names the scene object that receives the event texts.
  virtual void set_event_receiver(std::string object_name) = 0;
  virtual void set_event_sink(EventSink sink) = 0;

  virtual void preload_interstitial() = 0;  // default zone
  virtual bool has_preloaded_interstitial() const = 0;
  virtual void show_interstitial() = 0;

  virtual void load_rewarded_interstitial() = 0;  // default zone
  virtual bool is_rewarded_interstitial_ready() const = 0;
  virtual void show_rewarded_interstitial() = 0;

  // Shows the banner at the given position codes (loading it first if needed).
  virtual void show_banner(BannerX x, BannerY y) = 0;
  virtual void set_rewarded_user_name(std::string name) = 0;

  // Advances loads by `dt` unscaled seconds and delivers the queued events.
  virtual void update(double dt) = 0;
};

}  // namespace services::ads
