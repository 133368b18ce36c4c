/*
 * Drives a manual AppLovin test screen. Start finds the two texts, then configures the network and
 * redirects its events to this screen; the buttons act on the network directly. Events come back
 * in onAppLovinEventReceived, which shows them in the status line and moves the rewarded button
 * between its preload and show states. Closing the screen returns the events to the game's own
 * adapter.
 */
#include "game/ads/AppLovinTestScreen.h"

#include "engine/core/SceneObject.h"
#include <charconv>

#include "engine/core/Log.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AppLovinAdapter.h"

namespace game {

void AppLovinTestScreen::reflect(engine::TypeBuilder<AppLovinTestScreen>& t) {
  t.field("RewardedVideoButtonTitle", &AppLovinTestScreen::RewardedVideoButtonTitle)
      .field("StatusText", &AppLovinTestScreen::StatusText)
      .field("IsPreloadingRewardedVideo", &AppLovinTestScreen::IsPreloadingRewardedVideo)
      .field("SDK_KEY", &AppLovinTestScreen::SDK_KEY);
  t.op("ShowInterstitial", &AppLovinTestScreen::ShowInterstitial)
      .op("PreloadOrShowRewardedInterstitial", &AppLovinTestScreen::PreloadOrShowRewardedInterstitial)
      .op("ShowBanner", &AppLovinTestScreen::ShowBanner)
      .op("onAppLovinEventReceived", &AppLovinTestScreen::onAppLovinEventReceived);
}

void AppLovinTestScreen::start() {
  // Returns null when the object or its text component is missing, so later uses check the Ref
  // before writing.
  auto text_of = [](const char* name) -> engine::ui::Text* {
    engine::SceneObject* o = engine::SceneObject::find(name);
    return o ? o->get_component<engine::ui::Text>() : nullptr;
  };
  // The lookup replaces whatever the scene assigned to these two fields, even with null.
  RewardedVideoButtonTitle = text_of("RewardedVideoButtonTitle");
  StatusText = text_of("StatusText");
  set_title(REWARDED_VIDEO_BUTTON_TITLE_PRELOAD);
  if (engine::ui::Text* status = StatusText.get()) status->set_text("");
  // Without a real key the network is left untouched and started_network_ stays false, so
  // on_destroy has no receiver to restore.
  if (SDK_KEY == placeholder_key) {
    Log("ERROR: PLEASE UPDATE YOUR SDK KEY IN Assets/MainMenu_Kiv");
    return;
  }
  services::ads::AppLovin& lovin = adnet::applovin();
  lovin.set_sdk_key(SDK_KEY);
  lovin.set_child_directed(true);
  lovin.initialize();
  // Events are delivered by object name, so the object holding this screen must be called
  // "MainMenu_Kiv".
  lovin.set_event_receiver("MainMenu_Kiv");
  lovin.set_rewarded_user_name("demo_user");
  started_network_ = true;
}

void AppLovinTestScreen::on_destroy() {
  // Hand the network's events back to the game's own adapter when this screen closes.
  if (!started_network_ || !services::running()) return;
  if (auto* adapter = engine::SceneObject::find_object_of_type<AppLovinAdapter>())
    adnet::applovin().set_event_receiver(adapter->object().name());
}

void AppLovinTestScreen::set_title(const char* title) {
  if (engine::ui::Text* t = RewardedVideoButtonTitle.get()) t->set_text(title);
}

void AppLovinTestScreen::Log(std::string message) {
  // The status line holds just the latest message; the log keeps them all, even when no status
  // text was found.
  if (engine::ui::Text* status = StatusText.get()) status->set_text(message);
  engine::log::info(message);
}

void AppLovinTestScreen::ShowInterstitial() {
  Log("Showing interstitial ad");
  adnet::applovin().show_interstitial();
}

void AppLovinTestScreen::PreloadOrShowRewardedInterstitial() {
  services::ads::AppLovin& lovin = adnet::applovin();
  // One button does two jobs: it shows a ready ad, otherwise it starts a load. The flag marks that
  // load as pending, so the event handler knows a later LOADED or LOADFAILED belongs to it.
  if (lovin.is_rewarded_interstitial_ready()) {
    Log("Showing rewarded ad...");
    IsPreloadingRewardedVideo = false;
    set_title(REWARDED_VIDEO_BUTTON_TITLE_PRELOAD);
    lovin.show_rewarded_interstitial();
  } else {
    Log("Preloading rewarded ad...");
    IsPreloadingRewardedVideo = true;
    set_title(REWARDED_VIDEO_BUTTON_TITLE_LOADING);
    lovin.load_rewarded_interstitial();
  }
}

void AppLovinTestScreen::ShowBanner() {
  Log("Showing banner ad");
  adnet::applovin().show_banner(services::ads::BannerX::center, services::ads::BannerY::bottom);
}

void AppLovinTestScreen::onAppLovinEventReceived(std::string ev) {
  Log(ev);
  if (ev.find("REWARD") != std::string::npos) {
    // "REWARDAPPROVEDINFO|<amount>|<name>": the text starts with the tag and carries two fields.
    if (!ev.starts_with("REWARDAPPROVEDINFO")) return;
    const auto first = ev.find('|');
    const auto second = first == std::string::npos ? std::string::npos : ev.find('|', first + 1);
    // For "REWARDAPPROVEDINFO|10|coins" the bars are at 18 and 21, so two characters from 19 give
    // "10". Without a second bar the length becomes huge and substr stops at the end of the text.
    const std::string amount = first == std::string::npos ? "" : ev.substr(first + 1, second - first - 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(amount.data(), amount.data() + amount.size(), value);
    // The amount must be a number from first to last character; "10x" is refused with a warning.
    if (amount.empty() || ec != std::errc() || end != amount.data() + amount.size()) {
      engine::log::warningf("AppLovin test screen: reward text without an amount: {}", ev.substr(0, 80));
      return;
    }
    const std::string name = second == std::string::npos ? "" : ev.substr(second + 1);
    Log(fmt::format("Rewarded {} {}", value, name));
    return;
  }
  // Ignored unless this screen's own rewarded load is pending, so load events at other times leave
  // the button alone.
  if (IsPreloadingRewardedVideo && (ev == "LOADED" || ev == "LOADFAILED")) {
    IsPreloadingRewardedVideo = false;
    set_title(ev == "LOADED" ? REWARDED_VIDEO_BUTTON_TITLE_SHOW : REWARDED_VIDEO_BUTTON_TITLE_PRELOAD);
  }
}

}  // namespace game
