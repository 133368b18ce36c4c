/*
 * Assembles the facilities and passes them the frame time. The constructor takes each one from
 * Overrides or makes its desktop version, and some are built on others: the toasts serve the share
 * sheet and notifications, and one stage is shared by the three ad networks. That sharing fixes
 * the order of construction, and update() relies on an order of its own.
 */
#include "services/Services.h"

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "services/DesktopAnalytics.h"
#include "services/DesktopLinks.h"
#include "services/DesktopNotifications.h"
#include "services/DesktopRemoteSettings.h"
#include "services/DesktopShareSheet.h"
#include "services/HttpFetch.h"
#include "services/ToastQueue.h"
#include "services/ads/DesktopAdMob.h"
#include "services/ads/DesktopAppLovin.h"
#include "services/ads/DesktopVelto.h"

namespace services {
namespace {

double system_unix_seconds() {
  using namespace std::chrono;
  // duration<double> keeps the fraction of a second.
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Services::Services(ServiceConfig config, Overrides overrides) : config_(std::move(config)) {
  if (config_.data_dir.empty()) {
    engine::log::warning("Services: no data folder is set; files go to the current folder");
    config_.data_dir = ".";
  }
  // Copied, not moved, because several facilities below use it. The cast gives both branches of
  // the conditional the same type.
  const auto clock = overrides.unix_clock ? overrides.unix_clock : std::function<double()>(system_unix_seconds);
  // True only for a forced offline state; automatic and online both pass false to the facilities
  // below.
  const bool offline = config_.network == NetworkState::offline;

  // Must be set before the share sheet and the notifications, which receive *toasts_, be it the
  // desktop queue or an override.
  toasts_ = overrides.toasts ? std::move(overrides.toasts) : std::make_unique<ToastQueue>();
  analytics_ = overrides.analytics ? std::move(overrides.analytics)
                                   : std::make_unique<DesktopAnalytics>(config_.data_dir, clock);
  share_sheet_ = overrides.share_sheet ? std::move(overrides.share_sheet)
                                       : std::make_unique<DesktopShareSheet>(config_.data_dir, *toasts_, clock, config_.pictures_dir);
  links_ = overrides.links ? std::move(overrides.links)
                           : std::make_unique<DesktopLinks>(config_.store_host, config_.package_id);
  // The notifications get one clock reading taken now, while analytics and the share sheet get the
  // clock itself.
  notifications_ = overrides.notifications
                       ? std::move(overrides.notifications)
                       : std::make_unique<DesktopNotifications>(config_.data_dir, *toasts_, clock());
  // The fetcher override counts only when remote_settings is not overridden as well.
  remote_settings_ = overrides.remote_settings
                         ? std::move(overrides.remote_settings)
                         : std::make_unique<DesktopRemoteSettings>(
                               config_.remote, overrides.fetcher ? std::move(overrides.fetcher) : http_fetcher(), offline);
  admob_ = overrides.admob ? std::move(overrides.admob)
                           : std::make_unique<ads::DesktopAdMob>(stage_, config_.admob, offline);
  applovin_ = overrides.applovin ? std::move(overrides.applovin)
                                 : std::make_unique<ads::DesktopAppLovin>(stage_, config_.applovin, offline);
  velto_ = overrides.velto ? std::move(overrides.velto)
                           : std::make_unique<ads::DesktopVelto>(stage_, config_.velto, offline);
  pinger_ = overrides.pinger ? std::move(overrides.pinger) : make_desktop_pinger();
  engine::log::infof("Services: started (data folder {}, network {})", config_.data_dir.string(),
                     network_state_name(config_.network));
}

// Members end in reverse order of declaration, so the share sheet and notifications go before the
// toasts they were given.
Services::~Services() = default;

void Services::update(double unscaled_dt) {
  if (!std::isfinite(unscaled_dt) || unscaled_dt < 0) {
    // Logged once per Services object; later bad times also count as 0, but silently.
    if (!warned_bad_dt_) engine::log::warningf("Services: a frame time of {} s counts as 0", unscaled_dt);
    warned_bad_dt_ = true;
    unscaled_dt = 0;
  }
  // Toasts first, so a toast queued during this frame is not charged for it.
  toasts_->update(unscaled_dt);
  remote_settings_->update(unscaled_dt);
  // The stage before the networks: ads that close or complete queue their events for the networks to deliver now.
  stage_.update(unscaled_dt);
  admob_->update(unscaled_dt);
  applovin_->update(unscaled_dt);
  velto_->update(unscaled_dt);
  notifications_->update(unscaled_dt);
  // Analytics, the share sheet and the pinger take no frame time here.
  links_->update(unscaled_dt);
}

}  // namespace services
