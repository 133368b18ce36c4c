/*
 * Answers a request for a rewarded video by showing at most one ad. A request passes a
 * reachability test and then a connectivity check, whose result leads either to the sequenced
 * networks or to AdMob alone. Each chain tries its networks in a fixed order, stops at the first
 * one ready, and asks AdMob and AppLovin to load when they were tried and had nothing. The chosen
 * source is recorded before its ad is shown, and results carry a source tag. A failure tagged flow
 * means that no ad was shown.
 */
#include "game/ads/WatchRewardedVideoAd_Kiv.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/ads/CheckInternetConnectivity_Kiv.h"
#include "game/ads/AdMobAdapter.h"

namespace game {

engine::PerRuntime<engine::Ref<WatchRewardedVideoAd_Kiv>> WatchRewardedVideoAd_Kiv::instance;

namespace {

using services::ads::VeltoResult;
using services::ads::velto_rewarded_placement;

constexpr const char* video_failed = "RewardedVideoFailed";
constexpr const char* video_watched = "VideoWatches";
// Longest wait for a connectivity check that another request is running (a check takes at most ~1 s).
constexpr float busy_wait_seconds = 3.0f;

// Dereferences the slot and then the reference it holds, with no null test here. Callers run
// inside engine::guarded, and new ones should too.
AdMobAdapter& admob() { return **AdMobAdapter::_instance; }

}  // namespace

void WatchRewardedVideoAd_Kiv::reflect(engine::TypeBuilder<WatchRewardedVideoAd_Kiv>& t) {
  t.op("CallRewardedAd", &WatchRewardedVideoAd_Kiv::CallRewardedAd)
      .op("CallToRewardedAd", &WatchRewardedVideoAd_Kiv::CallToRewardedAd)
      .op("RewardedVideoChangingLoop", &WatchRewardedVideoAd_Kiv::RewardedVideoChangingLoop)
      .op("CallAdmobeRewarded", &WatchRewardedVideoAd_Kiv::CallAdmobeRewarded)
      .op("CallRewardedAdPerAdmobe", &WatchRewardedVideoAd_Kiv::CallRewardedAdPerAdmobe)
      .op("CallRewardedAdVelto", &WatchRewardedVideoAd_Kiv::CallRewardedAdVelto)
      .op("CallRewardedAdPerLovin", &WatchRewardedVideoAd_Kiv::CallRewardedAdPerLovin)
      .op("CallRewardedAdIronSource", &WatchRewardedVideoAd_Kiv::CallRewardedAdIronSource);
}

// With several of these components, the one started last is the one reached through instance.
void WatchRewardedVideoAd_Kiv::start() { instance = this; }

void WatchRewardedVideoAd_Kiv::CallRewardedAd() {
  engine::guarded(*this, adnet::no_function, [this] {
    begin_rewarded_request();
    if ((*AssignAdIds_Kiv::instance)->TestingInEditor) {
      CallRewardedAdVelto();
    } else if (adnet::reachable()) {
      // A check already running would drop this one silently; wait for it to end instead.
      if ((*CheckInternetConnectivity_Kiv::_instance)->busy) {
        // The wait runs as a routine, so this call returns at once and the request stays open
        // until the routine goes on.
        start_routine(check_when_free(), "check_when_free");
        return;
      }
      // The answer may come after this component is gone. The callback therefore holds a Ref and
      // tests it instead of capturing this.
      engine::Ref<WatchRewardedVideoAd_Kiv> self(this);
      (*CheckInternetConnectivity_Kiv::_instance)->CheckInternetConnection(
          [self](bool connected, std::shared_ptr<services::PingProbe> ping) {
            if (auto* me = self.get()) me->InternetResponce(connected, std::move(ping));
          });
    } else {
      send_rewarded_result(RewardedSource::flow, video_failed);
      adnet::long_toast("Sorry,No Internet Connection");
    }
  });
}

engine::Routine<> WatchRewardedVideoAd_Kiv::check_when_free() {
  // Bounds the wait: a request made at second 20 goes on by second 23 even if the checker is still
  // busy. It goes on earlier when the checker becomes free or no longer exists.
  const double until = engine::Time::time() + busy_wait_seconds;
  auto free = engine::until([until] {
    const auto* checker = CheckInternetConnectivity_Kiv::_instance->get();
    return !checker || !checker->busy || engine::Time::time() >= until;
  });
  co_await free;
  engine::guarded(*this, adnet::no_function, [this] {
    CheckInternetConnectivity_Kiv& checker = **CheckInternetConnectivity_Kiv::_instance;
    if (checker.busy) {
      InternetResponce(false, nullptr);  // still no answer: treat it as a slow network
      return;
    }
    engine::Ref<WatchRewardedVideoAd_Kiv> self(this);
    checker.CheckInternetConnection([self](bool connected, std::shared_ptr<services::PingProbe> ping) {
      if (auto* me = self.get()) me->InternetResponce(connected, std::move(ping));
    });
  });
}

// A positive check uses the sequenced networks when show_ads() allows it, otherwise AdMob alone. A
// negative check does not end the request yet: an AdMob video that is already available is still
// shown, and only without one are the failure and the toast sent.
void WatchRewardedVideoAd_Kiv::InternetResponce(bool resp, std::shared_ptr<services::PingProbe>) {
  if (resp) {
    if (adnet::show_ads()) CallToRewardedAd();
    else CallAdmobeRewarded();
    return;
  }
  engine::guarded(*this, adnet::no_function, [this] {
    if (try_admob()) return;
    send_rewarded_result(RewardedSource::flow, video_failed);
    admob().LoadRewardBasedVideo();
    adnet::long_toast("Sorry, Internet Seems to be slow.");
  });
}

void WatchRewardedVideoAd_Kiv::CallToRewardedAd() {
  // Read again on each request, so a changed setting takes effect with the next one. The hub's
  // number serves as the default.
  rewardedAdsSequence =
      engine::Settings::get_int("rewarded_ads_sequence", (*AssignAdIds_Kiv::instance)->rewarded_ads_sequence);
  if (rewardedAdsSequence == rotation_sequence) {
    engine::log::info("In 10");
    RewardedVideoChangingLoop();
    return;
  }
  engine::log::info("In Else");
  switch (rewardedAdsSequence) {
    case 0: CallRewardedAdPerAdmobe(); break;
    case 1: CallRewardedAdVelto(); break;
    case 2: CallRewardedAdPerLovin(); break;
    case 3: CallRewardedAdIronSource(); break;
    default:
      // A number from outside (remote settings) must not leave the reward button without an answer.
      engine::log::warningf("Rewarded sequence {} is not 0 to 3 or 10; the AdMob-first chain is used", rewardedAdsSequence);
      CallRewardedAdPerAdmobe();
      break;
  }
}

// Moves on with each request, not with each ad shown, so a fallback to another network does not
// disturb the rotation. From 0, three requests start with Velto (1), AppLovin (2) and AdMob (3,
// reset to 0), and the fourth starts with Velto again.
void WatchRewardedVideoAd_Kiv::RewardedVideoChangingLoop() {
  ++rewardedVideoCount;
  engine::log::infof("Reward ad {}", rewardedVideoCount);
  if (rewardedVideoCount == 1) {
    engine::log::info("Reward Velto");
    CallRewardedAdVelto();
  } else if (rewardedVideoCount == 2) {
    engine::log::info("Reward Applovin");
    CallRewardedAdPerLovin();
  } else {
    rewardedVideoCount = 0;
    engine::log::info("Reward Admob");
    CallRewardedAdPerAdmobe();
  }
}

void WatchRewardedVideoAd_Kiv::CallAdmobeRewarded() {
  engine::guarded(*this, adnet::no_function, [this] {
    if (offline_ends_request()) return;
    if (try_admob()) return;
    send_rewarded_result(RewardedSource::flow, video_failed);
    admob().LoadRewardBasedVideo();
  });
}

// True means the request has already been answered with a failure, so the caller must return
// without sending another result. The chains are also registered as ops and can start without
// CallRewardedAd, which is why each one tests this itself.
bool WatchRewardedVideoAd_Kiv::offline_ends_request() {
  if (adnet::reachable()) return false;
  send_rewarded_result(RewardedSource::flow, video_failed);
  adnet::long_toast("Sorry,No Internet Connection");
  return true;
}

// Last step of a chain, reached when none of its networks was ready.
void WatchRewardedVideoAd_Kiv::give_up() {
  send_rewarded_result(RewardedSource::flow, video_failed);
  adnet::long_toast("Sorry,No Video Available");
}

// False means nothing was shown or recorded, so a chain can go on to its next network. The other
// try_ methods keep the same rule.
bool WatchRewardedVideoAd_Kiv::try_admob() {
  if (!admob().HasRewardedAvaiable()) return false;
  rewarded_shown_by(RewardedSource::admob);
  admob().ShowRewardedAds();
  return true;
}

bool WatchRewardedVideoAd_Kiv::try_velto() {
  if (!adnet::velto().is_ready(velto_rewarded_placement)) return false;
  // Recorded before show(), so that a result arriving at once already finds Velto as the awaited
  // source.
  rewarded_shown_by(RewardedSource::velto);
  engine::Ref<WatchRewardedVideoAd_Kiv> self(this);
  adnet::velto().show(velto_rewarded_placement, [self](VeltoResult result) {
    if (auto* me = self.get()) me->AdCallbackhanler(result);
  });
  return true;
}

// No callback is passed here, as with AdMob; of the three networks only Velto reports its result
// back to this class.
bool WatchRewardedVideoAd_Kiv::try_applovin() {
  if (!adnet::applovin().is_rewarded_interstitial_ready()) return false;
  rewarded_shown_by(RewardedSource::applovin);
  adnet::applovin().show_rewarded_interstitial();
  return true;
}

// Order: AdMob, Velto, AppLovin. If AdMob is empty and Velto is ready, AdMob is asked to load,
// Velto is shown and AppLovin is left untouched.
void WatchRewardedVideoAd_Kiv::CallRewardedAdPerAdmobe() {
  engine::guarded(*this, adnet::no_function, [this] {
    if (offline_ends_request() || try_admob()) return;
    admob().LoadRewardBasedVideo();
    if (try_velto() || try_applovin()) return;
    adnet::applovin().load_rewarded_interstitial();
    give_up();
  });
}

void WatchRewardedVideoAd_Kiv::CallRewardedAdVelto() {
  engine::guarded(*this, adnet::no_function, [this] {
    // The || chain stops at the first true, so AdMob is asked to load only after both Velto and
    // AdMob had nothing to show.
    if (offline_ends_request() || try_velto() || try_admob()) return;
    admob().LoadRewardBasedVideo();
    if (try_applovin()) return;
    adnet::applovin().load_rewarded_interstitial();
    give_up();
  });
}

void WatchRewardedVideoAd_Kiv::CallRewardedAdPerLovin() {
  engine::guarded(*this, adnet::no_function, [this] {
    if (offline_ends_request() || try_applovin()) return;
    // AppLovin is asked to load before the fallbacks run, so it happens even when one of them
    // shows an ad.
    adnet::applovin().load_rewarded_interstitial();
    if (try_velto() || try_admob()) return;
    admob().LoadRewardBasedVideo();
    give_up();
  });
}

// Sequence 3 runs the same chain as sequence 1, with Velto first.
void WatchRewardedVideoAd_Kiv::CallRewardedAdIronSource() { CallRewardedAdVelto(); }

void WatchRewardedVideoAd_Kiv::AdCallbackhanler(VeltoResult result) {
  engine::guarded(*this, adnet::no_function, [result] {
    switch (result) {
      case VeltoResult::failed:
        send_rewarded_result(RewardedSource::velto, video_failed);
        adnet::long_toast("Rewarded Ad Failed");
        break;
      case VeltoResult::skipped:
        engine::log::info("Ad Skipped");
        // A skip sends neither answer and only closes the request. The test keeps a late skip from
        // closing a request that now waits for another source.
        if (rewarded_waiting_for() == RewardedSource::velto) end_rewarded_request();
        break;
      case VeltoResult::finished:
        engine::log::info("Ad Finished. Rewarding player...");
        send_rewarded_result(RewardedSource::velto, video_watched);
        break;
    }
  });
}

}  // namespace game
