#pragma once
// The device and vendor facilities, created once at engine start. Each facility is an interface;
// the desktop implementations are made unless a test double is handed in through Overrides.
// update() is called once a frame on the main thread; every event reaches the game from it.

#include <functional>
#include <memory>

#include "services/Analytics.h"
#include "services/Fetch.h"
#include "services/Links.h"
#include "services/LocalNotifications.h"
#include "services/Quit.h"
#include "services/RemoteSettings.h"
#include "services/ServiceConfig.h"
#include "services/ShareSheet.h"
#include "services/Toasts.h"
#include "services/ads/AdMob.h"
#include "services/ads/AppLovin.h"
#include "services/ads/TestAdStage.h"
#include "services/Pinger.h"
#include "services/ads/Velto.h"

namespace services {

class Services {
 public:
  // Facilities to use instead of the desktop ones; empty members get the desktop implementation.
  struct Overrides {
    std::unique_ptr<Toasts> toasts;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<ShareSheet> share_sheet;
    std::unique_ptr<Links> links;
    std::unique_ptr<LocalNotifications> notifications;
    std::unique_ptr<RemoteSettings> remote_settings;
    std::unique_ptr<ads::AdMob> admob;
    std::unique_ptr<ads::AppLovin> applovin;
    std::unique_ptr<ads::Velto> velto;
    std::unique_ptr<Pinger> pinger;
    Fetcher fetcher;                      // downloads the remote settings; default: engine::net::Http
    std::function<double()> unix_clock;   // wall clock in unix seconds; default: the system clock
  };

  explicit Services(ServiceConfig config, Overrides overrides = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Advances every facility by `unscaled_dt` seconds (negative or NaN counts as 0).
  void update(double unscaled_dt);

  const ServiceConfig& config() const { return config_; }
  Toasts& toasts() { return *toasts_; }
  Analytics& analytics() { return *analytics_; }
  ShareSheet& share_sheet() { return *share_sheet_; }
  Links& links() { return *links_; }
  LocalNotifications& notifications() { return *notifications_; }
  RemoteSettings& remote_settings() { return *remote_settings_; }
  ads::AdMob& admob() { return *admob_; }
  ads::AppLovin& applovin() { return *applovin_; }
  ads::Velto& velto() { return *velto_; }
  Pinger& pinger() { return *pinger_; }

  // What the render layer draws for the desktop test networks, and their close button.
  ads::TestAdStage& ad_stage() { return stage_; }
  std::optional<ads::AdOverlay> ad_overlay() const { return stage_.overlay(); }
  const std::vector<ads::BannerState>& banners() const { return stage_.banners(); }
  bool press_close() { return stage_.press_close(); }

  void request_quit() { quit_.request_quit(); }
  bool quit_requested() const { return quit_.quit_requested(); }

 private:
  ServiceConfig config_;
  ads::TestAdStage stage_;  // declared first: the networks refer to it until they end
  Quit quit_;
  std::unique_ptr<Toasts> toasts_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<ShareSheet> share_sheet_;
  std::unique_ptr<Links> links_;
  std::unique_ptr<LocalNotifications> notifications_;
  std::unique_ptr<RemoteSettings> remote_settings_;
  std::unique_ptr<ads::AdMob> admob_;
  std::unique_ptr<ads::AppLovin> applovin_;
  std::unique_ptr<ads::Velto> velto_;
  std::unique_ptr<Pinger> pinger_;
  bool warned_bad_dt_ = false;
};

}  // namespace services
