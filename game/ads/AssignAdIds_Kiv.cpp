/*
 * Holds the game's ad configuration and is the hub other code calls for banners and interstitials.
 * Awake publishes the instance, lays stored settings over the scene's values, starts Velto,
 * reports retention and schedules UpdateAdIds. That later step copies remote values into the
 * stored settings, from which the identifiers are picked up at the next awake. Banner calls are
 * passed to AdMobAdapter depending on whether a banner exists and is wanted, and interstitial
 * calls go to the assigned AdsCaller_Kiv.
 */
#include "game/ads/AssignAdIds_Kiv.h"

#include <charconv>

#include "engine/core/Guard.h"
#include "engine/store/Settings.h"
#include "game/ads/AdNetworks.h"
#include "game/sharing/LocalClock.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsCaller_Kiv.h"
#include "game/ads/AdMobAdapter.h"
#include "services/Runtime.h"

namespace game {

// Counts enables of the ad call sites; AdsCaller_Kiv reads it to skip the first ad.
engine::PerRuntime<int> AssignAdIds_Kiv::adsCounter{0};
engine::PerRuntime<engine::Ref<AssignAdIds_Kiv>> AssignAdIds_Kiv::instance;
// The AppLovin key in force, read by AppLovinAdapter::start.
engine::PerRuntime<std::string> AssignAdIds_Kiv::_lovinid;

void AssignAdIds_Kiv::reflect(engine::TypeBuilder<AssignAdIds_Kiv>& t) {
  t.field("TestingInEditor", &AssignAdIds_Kiv::TestingInEditor)
      .field("adCaller", &AssignAdIds_Kiv::adCaller)
      .field("admobBanner", &AssignAdIds_Kiv::admobBanner)
      .field("admobInterstial", &AssignAdIds_Kiv::admobInterstial)
      .field("admobRewarded", &AssignAdIds_Kiv::admobRewarded)
      .field("adsPosition", &AssignAdIds_Kiv::adsPosition)
      .field("bannerType", &AssignAdIds_Kiv::bannerType)
      .field("showBanner", &AssignAdIds_Kiv::showBanner)
      .field("Kiv_Promotion", &AssignAdIds_Kiv::Kiv_Promotion)
      .field("wantToSkipFirstAd", &AssignAdIds_Kiv::wantToSkipFirstAd)
      .field("veltoId", &AssignAdIds_Kiv::veltoId)
      .field("LovinID", &AssignAdIds_Kiv::LovinID)
      .field("accountName", &AssignAdIds_Kiv::accountName)
      .field("videoClipAccount", &AssignAdIds_Kiv::videoClipAccount)
      .field("accountIcon", &AssignAdIds_Kiv::accountIcon)
      .field("moreGames", &AssignAdIds_Kiv::moreGames)
      .field("privacypolicy", &AssignAdIds_Kiv::privacypolicy)
      .field("nativeAdsLink", &AssignAdIds_Kiv::nativeAdsLink)
      .field("loadingScreenLink", &AssignAdIds_Kiv::loadingScreenLink)
      .field("gifAdsDropboxLink", &AssignAdIds_Kiv::gifAdsDropboxLink)
      .field("textToShare", &AssignAdIds_Kiv::textToShare)
      .field("pause_ads_sequence", &AssignAdIds_Kiv::pause_ads_sequence)
      .field("menu_ads_sequence", &AssignAdIds_Kiv::menu_ads_sequence)
      .field("gameEnd_ads_sequence", &AssignAdIds_Kiv::gameEnd_ads_sequence)
      .field("selection_ads_sequence", &AssignAdIds_Kiv::selection_ads_sequence)
      .field("rewarded_ads_sequence", &AssignAdIds_Kiv::rewarded_ads_sequence)
      .field("interAdsCounter", &AssignAdIds_Kiv::interAdsCounter)
      .field("videoAdsCounter", &AssignAdIds_Kiv::videoAdsCounter);
  t.op("ShowBanner", &AssignAdIds_Kiv::ShowBanner)
      .op("HideBanner", &AssignAdIds_Kiv::HideBanner)
      .op("RequestBanner", &AssignAdIds_Kiv::RequestBanner)
      .op("DestoryBanner", &AssignAdIds_Kiv::DestoryBanner)
      .op("SendRetentionAnalytics", &AssignAdIds_Kiv::SendRetentionAnalytics)
      .op("UpdateAdIds", &AssignAdIds_Kiv::UpdateAdIds);
  t.routine("CallForUpdateAdIds", &AssignAdIds_Kiv::CallForUpdateAdIds);
}

void AssignAdIds_Kiv::awake() {
  // The latest object to awake takes over as the instance, and the count of ad call sites starts
  // again with it.
  instance = this;
  adsCounter = 0;
  engine::dont_destroy_on_load(&object());
  // Set before the early return below, so the scene's key is available even when services are not
  // running.
  _lovinid = LovinID;
  if (!services::running()) return;
  engine::guarded(*this, adnet::no_function, [this] {
    using engine::Settings;
    // Each read passes the current field as default, so a scene value stays in force until
    // something has been stored under its key.
    admobBanner = Settings::get_string("admobBanner", admobBanner);
    admobInterstial = Settings::get_string("admobInterstial", admobInterstial);
    admobRewarded = Settings::get_string("admobRewarded", admobRewarded);
    showBanner = Settings::get_int("show_banner", showBanner);
    bannerType = Settings::get_int("banner_type", bannerType);
    // The stored key goes to _lovinid alone. LovinID keeps the scene's value, which UpdateAdIds
    // uses as its default; veltoId is treated the same way below.
    _lovinid = Settings::get_string("LovinID", LovinID);
    SendRetentionAnalytics();
    services::ads::Velto& velto = adnet::velto();
    // The child setting is given to Velto before initialize.
    velto.set_child_directed(true);
    velto.initialize(Settings::get_string("veltoId", veltoId));
    // If no store page is known, rates_us keeps the value it had.
    if (auto page = services::current().links().own_store_page()) rates_us = *page;
    start_routine(CallForUpdateAdIds(), "CallForUpdateAdIds");
  });
}

// The second argument becomes the name of the event's parameter and the third its value.
void AssignAdIds_Kiv::SendAnalytics(const std::string& eventName, const std::string& callingFrom,
                                    const std::string& anyValue) {
  services::current().analytics().log_event(eventName, {services::EventParam(callingFrom, anyValue)});
}

void AssignAdIds_Kiv::SendAnalytics(const std::string& eventName) { services::current().analytics().log_event(eventName); }

namespace {

using Micros = std::chrono::microseconds;
constexpr const char* start_date_key = "StartDate";

// Stored as a decimal count of microseconds since the clock's epoch, the form decode_date reads
// back.
std::string encode_date(game::WallTime t) {
  return std::to_string(std::chrono::duration_cast<Micros>(t.time_since_epoch()).count());
}

std::optional<game::WallTime> decode_date(const std::string& text) {
  long long micros = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), micros);
  // The whole text must be a number; an empty text or one with trailing characters gives no date.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return game::WallTime(std::chrono::duration_cast<game::WallTime::duration>(Micros(micros)));
}

}  // namespace

// Measures the time since the first launch on which this ran. That date is written once and kept,
// so later launches compare against the same start.
void AssignAdIds_Kiv::SendRetentionAnalytics() {
  using engine::Settings;
  if (!Settings::has_key(start_date_key)) Settings::set_string(start_date_key, encode_date(local_now()));
  auto first = decode_date(Settings::get_string(start_date_key));
  if (!first) {
    // Only this code writes the key; a value it cannot read starts the count again rather than failing each launch.
    engine::log::warningf("The stored \"{}\" is not a date; it starts again now", start_date_key);
    first = local_now();
    Settings::set_string(start_date_key, encode_date(*first));
  }
  oldDate = format_local(*first);
  engine::log::info("oldDate: " + oldDate);
  const WallTime now = local_now();
  currentDate = format_local(now);
  engine::log::info("Date : " + currentDate);
  const double seconds = std::chrono::duration<double>(now - *first).count();
  // The event carries fractional days while the log splits them up. For 93784 seconds, days is
  // 1.085463, whole_days is 1 and rest is 7384, which is logged as 1.02:03:04.
  const double days = seconds / 86400.0;
  const long long whole_days = static_cast<long long>(days);
  const long long rest = static_cast<long long>(seconds - static_cast<double>(whole_days) * 86400.0);
  engine::log::infof("Difference: {}.{:02}:{:02}:{:02} : Days : {}", whole_days, rest / 3600, rest / 60 % 60, rest % 60,
                     whole_days);
  SendAnalytics("Self Retention", "AssignAdIds", fmt::format("{:.6f}", days));
}

engine::Routine<> AssignAdIds_Kiv::CallForUpdateAdIds() {
  // Waits before reading the remote settings, and does so without holding up awake.
  co_await engine::seconds(update_delay_seconds);
  UpdateAdIds();
}

void AssignAdIds_Kiv::UpdateAdIds() {
  using engine::Settings;
  const services::RemoteSettings& remote = services::current().remote_settings();
  const int remote_counter = remote.get_int("updateCounter", 0);
  // The remote counter works as a version number: with 3 stored, a remote 4 copies everything
  // once, and a remote 3 or lower changes nothing. To push new values, the remote side must raise
  // the counter along with them.
  if (remote_counter > Settings::get_int("updateCounter", 0)) {
    Settings::set_int("updateCounter", remote_counter);
    const std::pair<const char*, int> sequences[] = {{"pause_ads_sequence", pause_ads_sequence},
                                                     {"menu_ads_sequence", menu_ads_sequence},
                                                     {"selection_ads_sequence", selection_ads_sequence},
                                                     {"gameEnd_ads_sequence", gameEnd_ads_sequence},
                                                     {"rewarded_ads_sequence", rewarded_ads_sequence}};
    // A key absent from the remote settings stores the field's current value instead.
    // AdsCaller_Kiv reads selection_ads_sequence from the stored settings at call time, so that
    // one takes effect without a restart.
    for (const auto& [key, field] : sequences) Settings::set_int(key, remote.get_int(key, field));
    Settings::set_int("show_banner", remote.get_int("show_banner", showBanner));
    Settings::set_int("banner_type", remote.get_int("banner_type", bannerType));
    // Promotion is stored as off when the remote settings do not mention it.
    Settings::set_int("Show_Kiv", remote.get_int("Show_Kiv", 0));
    const std::pair<const char*, const std::string*> ids[] = {{"admobBanner", &admobBanner},
                                                             {"admobInterstial", &admobInterstial},
                                                             {"admobRewarded", &admobRewarded},
                                                             {"veltoId", &veltoId},
                                                             {"LovinID", &LovinID}};
    // The fields are not changed here, so networks already started keep their identifiers for this
    // run.
    for (const auto& [key, field] : ids) {
      const std::string value = remote.get_string(key, *field);
      if (value.size() > engine::limits::remote_identifier_bytes) {
        engine::log::warningf("Remote settings: \"{}\" is {} bytes long, more than the {} an identifier may have; "
                              "the stored value is kept", key, value.size(), engine::limits::remote_identifier_bytes);
        // Skips this one identifier; the remaining ones are still stored.
        continue;
      }
      Settings::set_string(key, value);
    }
  }
  // Outside the counter test, so the promotion flag follows the stored value even when nothing new
  // was copied.
  Kiv_Promotion = Settings::get_int("Show_Kiv", 0) != 0;
}

namespace {

// A banner the hub may show: created and not destroyed since.
bool banner_exists() { return *AdMobAdapter::bannerView && !*AdMobAdapter::bannerDestroyed; }

// The AdMob adapter must be alive before a banner call gets this far.
AdMobAdapter& adapter() { return **AdMobAdapter::_instance; }

}  // namespace

void AssignAdIds_Kiv::ShowBanner() {
  if (banner_exists()) {
    if (banners_wanted()) {
      engine::log::debug("attempting to call the base function");
      adapter().ShowBanner();
    } else {
      // A banner that exists but is no longer wanted is destroyed rather than left hidden.
      adapter().DestoryBanner();
    }
    return;
  }
  engine::log::info("banner view is null ");
  adapter().RequestBanner();
}

// Hiding keeps a wanted banner for a later ShowBanner; an unwanted one is destroyed. With no
// banner there is nothing to do.
void AssignAdIds_Kiv::HideBanner() {
  if (!banner_exists()) return;
  if (banners_wanted()) adapter().HideBanner();
  else adapter().DestoryBanner();
}

void AssignAdIds_Kiv::RequestBanner() {
  if (banner_exists()) {
    // An existing banner is shown again instead of requesting a second one.
    if (banners_wanted()) adapter().ShowBanner();
    return;
  }
  if (banners_wanted()) adapter().RequestBanner();
}

void AssignAdIds_Kiv::DestoryBanner() {
  // The test keeps a second call from destroying the same banner twice.
  if (banner_exists()) adapter().DestoryBanner();
}

void AssignAdIds_Kiv::CallInterstitialAd(Adspref adspref, bool oneToOne) {
  // Needs adCaller assigned in the scene. The ad may appear later, since the caller can run a
  // connectivity check first.
  adCaller->CallingAdsThroughAssignIds(adspref, oneToOne);
}

}  // namespace game
