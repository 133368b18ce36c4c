/*
 * Starts AppLovin and translates its text events into results for the game. Start configures the
 * network, requests both ad kinds and names this object as the receiver; events then arrive in
 * onAppLovinEventReceived. That method reports rewards, failures and closed interstitials to
 * whoever is waiting, and requests the next ad. Exceptions in either method end in the log.
 */
#include "game/ads/AppLovinAdapter.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AssignAdIds_Kiv.h"

namespace game {
namespace {

// Empty fields are kept and there is always at least one part: "a||b" gives "a", "" and "b", and
// text without a separator comes back whole.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1) parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// The amount of a reward text "REWARDAPPROVEDINFO|<amount>|<name>"; throws when it has none.
double reward_amount(const std::string& ev) {
  const auto parts = split(ev, '|');
  if (parts.size() < 2) throw std::invalid_argument("the reward text has no amount: " + ev);
  double amount = 0;
  const std::string& field = parts[1];
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), amount);
  // The whole field must be a number: "10" passes, while "10x" and an empty field throw.
  if (ec != std::errc() || end != field.data() + field.size() || field.empty())
    throw std::invalid_argument("the reward amount is not a number: " + ev);
  return amount;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

void AppLovinAdapter::reflect(engine::TypeBuilder<AppLovinAdapter>& t) {
  t.op("onAppLovinEventReceived", &AppLovinAdapter::onAppLovinEventReceived);
}

void AppLovinAdapter::start() {
  try {
    services::ads::AppLovin& lovin = adnet::applovin();
    // The key is put in _lovinid by AssignAdIds_Kiv::awake, so that must have run first. Key and
    // child setting are given before initialize.
    lovin.set_sdk_key(*AssignAdIds_Kiv::_lovinid);
    lovin.set_child_directed(true);
    lovin.initialize();
    lovin.load_rewarded_interstitial();
    lovin.set_event_receiver(object().name());
    lovin.preload_interstitial();
  } catch (const std::exception& e) {
    engine::log::info(e.what());
  }
}

void AppLovinAdapter::onAppLovinEventReceived(std::string ev) {
  try {
    engine::Audio::set_paused(false);
    services::ads::AppLovin& lovin = adnet::applovin();
    if (contains(ev, "REWARDAPPROVEDINFO")) {
      // Called for its check alone; the amount is not used. A malformed text throws here, before a
      // reward is reported.
      reward_amount(ev);
      lovin.load_rewarded_interstitial();
      send_rewarded_result(RewardedSource::applovin, "VideoWatches");
    } else if (contains(ev, "VIDEOSTOPPED") || contains(ev, "LOADFAILED")) {
      // A stop after the reward, or a failed preload, finds no request waiting and answers nothing.
      send_rewarded_result(RewardedSource::applovin, "RewardedVideoFailed");
    }
    // Tested separately from the reward branches, so one text can trigger both.
    if (contains(ev, "HIDDENINTER")) {
      send_ad_result(InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter, "AdWatched");
      lovin.preload_interstitial();
    }
    // Needs the exact text, unlike the search above: a longer text containing LOADFAILED reports a
    // failure but does not reload.
    if (ev == "LOADFAILED") lovin.load_rewarded_interstitial();
  } catch (const std::exception& e) {
    // The event text is cut to 80 characters to keep the log line short.
    engine::log::warningf("AppLovin event \"{}\" not handled: {}", ev.substr(0, 80), e.what());
  }
}

}  // namespace game
