/*
 * Drives AdMob banners, interstitials and rewarded videos through the current services object.
 * start initialises the service, and its callback then launches the banner loop and requests the
 * first interstitial and the rewarded video. Ad events come back through listeners: a closed
 * interstitial or a rewarded outcome is passed on through the ad callback functions, and the rest
 * is mostly just logged. The ad objects are static, so they are shared by all adapters and outlive
 * any one of them until reset_class_state runs.
 */
#include "game/ads/AdMobAdapter.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/ads/AdCallbacks.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "services/Runtime.h"

namespace game {

using services::ads::AdEvent;
using services::ads::AdEventType;

std::shared_ptr<services::ads::AdMobBanner> AdMobAdapter::bannerView;
bool AdMobAdapter::bannerDestroyed = false;
std::shared_ptr<services::ads::AdMobInterstitial> AdMobAdapter::interstitial;
// Borrowed from the AdMob service, unlike the shared pointers above, so resetting it only forgets
// the address.
services::ads::AdMobRewardedVideo* AdMobAdapter::rewardBasedVideo = nullptr;
engine::Ref<AdMobAdapter> AdMobAdapter::_instance;

namespace {

constexpr const char* no_function = "function not set";

// Looked up on each use and not cached, so a call goes to the services that are current at that
// moment.
services::ads::AdMob& admob() { return services::current().admob(); }

// Every request, banners included, is marked for child-directed treatment: this is a children's game.
services::ads::AdRequest child_directed() { return {true}; }

// The shared log lines of banner and interstitial events; false for events without one here.
void log_common_event(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::loaded: engine::log::info("HandleAdLoaded event received"); break;
    case AdEventType::failed_to_load:
      engine::log::info("HandleFailedToReceiveAd event received with message: " + e.message);
      break;
    case AdEventType::opening: engine::log::info("HandleAdOpened event received"); break;
    case AdEventType::closed: engine::log::info("HandleAdClosed event received"); break;
    case AdEventType::leaving_application: engine::log::info("HandleAdLeavingApplication event received"); break;
    default: break;
  }
}

}  // namespace

void AdMobAdapter::reflect(engine::TypeBuilder<AdMobAdapter>& t) {
  t.op("RequestAdmobInterstitial", &AdMobAdapter::RequestAdmobInterstitial);
  t.op("LoadInterstitialAd", &AdMobAdapter::LoadInterstitialAd);
  t.op("ShowAdmobInterstialAd", &AdMobAdapter::ShowAdmobInterstialAd);
  t.op("RequestBanner", &AdMobAdapter::RequestBanner);
  t.op("ShowBanner", &AdMobAdapter::ShowBanner);
  t.op("HideBanner", &AdMobAdapter::HideBanner);
  t.op("DestoryBanner", &AdMobAdapter::DestoryBanner);
  t.op("CallRewardBasedVideo", &AdMobAdapter::CallRewardBasedVideo);
  t.op("LoadRewardBasedVideo", &AdMobAdapter::LoadRewardBasedVideo);
  t.op("ShowRewardedAds", &AdMobAdapter::ShowRewardedAds);
  t.routine("CallBanner", &AdMobAdapter::CallBanner);
  t.hook<engine::Hook::start>(engine::guard_at(no_function));
}

void AdMobAdapter::reset_class_state() {
  bannerView.reset();
  bannerDestroyed = false;
  interstitial.reset();
  rewardBasedVideo = nullptr;
  _instance = nullptr;
}

void AdMobAdapter::awake() { _instance = this; }

void AdMobAdapter::start() {
  // The callback may come after this adapter is destroyed, so it holds a Ref and gives up when
  // that is empty.
  engine::Ref<AdMobAdapter> self(this);
  admob().initialize([self] {
    AdMobAdapter* me = self.get();
    if (!me) return;
    // The callback can run after start has returned, outside the guard of the start hook, so it
    // brings its own.
    engine::guarded(*me, no_function, [me] {
      engine::log::info("Initialized Admobe here ");
      me->start_routine(me->CallBanner(), "CallBanner");
      me->RequestAdmobInterstitial();
      me->CallRewardBasedVideo();
    });
  });
}

// Polls once a second until a banner object exists. The wait comes before the check, so the first
// request is made a second after launch at the earliest. If creating the banner throws, bannerView
// stays null and the next round tries again; a failure later in RequestBanner leaves it set and
// ends the loop.
engine::Routine<> AdMobAdapter::CallBanner() {
  while (!bannerView) {
    engine::log::info("Banner view is null in  IntitializeAdmobAds_Kiv");
    co_await engine::seconds(1);
    if (AssignAdIds_Kiv::instance->banners_wanted()) {
      engine::log::info("showbanner is matched in  IntitializeAdmobAds_Kiv");
      RequestBanner();
    } else {
      engine::log::info("showbanner not matched in   IntitializeAdmobAds_Kiv");
    }
  }
}

bool AdMobAdapter::HasAdmobInterstialAvaible() {
  if (interstitial && interstitial->is_loaded()) return true;
  // A miss has a side effect: the held interstitial, even one still loading, is replaced by a new
  // one whose load starts now. This call still answers false, so the caller learns of success only
  // by asking again.
  LoadInterstitialAd();
  return false;
}

void AdMobAdapter::ShowAdmobInterstialAd() {
  if (interstitial) interstitial->show();
}

void AdMobAdapter::RequestAdmobInterstitial() {
  engine::guarded(*this, no_function, [this] {
    interstitial = admob().create_interstitial(AssignAdIds_Kiv::instance->admobInterstial);
    engine::Ref<AdMobAdapter> self(this);
    // The listener can outlive this adapter; once the adapter is gone, events are still logged but
    // no result is sent and nothing is reloaded.
    interstitial->set_listener([self](const AdEvent& e) {
      if (AdMobAdapter* me = self.get()) me->on_interstitial_event(e);
      else log_common_event(e);
    });
    // Comes after set_listener so that no event of this load is missed.
    interstitial->load(child_directed());
  });
}

void AdMobAdapter::LoadInterstitialAd() { interstitial = CreateAndLoad(); }

std::shared_ptr<services::ads::AdMobInterstitial> AdMobAdapter::CreateAndLoad() {
  // No event handlers: only the first interstitial of a run reports its closing.
  auto ad = admob().create_interstitial(AssignAdIds_Kiv::instance->admobInterstial);
  ad->load(child_directed());
  return ad;
}

void AdMobAdapter::on_interstitial_event(const AdEvent& e) {
  if (e.type == AdEventType::closed) {
    // Interstitial results skip the waiting check that rewarded ones go through: the message goes
    // straight to the registered object, if there is one.
    send_ad_result(InterstitialBasedItemsUnlocking_Kiv::callBackObjectForInter, "AdWatched");
    // An interstitial can be shown only once, so the next one is fetched as soon as this one
    // closes.
    LoadInterstitialAd();
  }
  log_common_event(e);
}

void AdMobAdapter::on_banner_event(const AdEvent& e) { log_common_event(e); }

void AdMobAdapter::RequestBanner() {
  try {
    const AssignAdIds_Kiv& hub = *AssignAdIds_Kiv::instance;
    // Any type other than Simple_Banner gets the smart size.
    const auto size = hub.bannerType == static_cast<int>(BannerType::Simple_Banner) ? services::ads::BannerSize::standard
                                                                                    : services::ads::BannerSize::smart;
    // Keeps the cast below within 0 to 6: a setting of 6 is used as it is, while 7 or -1 becomes
    // 1.
    const int pos = hub.adsPosition >= 0 && hub.adsPosition <= 6 ? hub.adsPosition : 1;
    bannerView = admob().create_banner(hub.admobBanner, size, static_cast<services::ads::BannerPosition>(pos));
    bannerDestroyed = false;
    engine::Ref<AdMobAdapter> self(this);
    bannerView->set_listener([self](const AdEvent& e) {
      if (AdMobAdapter* me = self.get()) me->on_banner_event(e);
      else log_common_event(e);
    });
    bannerView->load(child_directed());
    // Asked for right after the load starts, without waiting for the loaded event.
    bannerView->show();
  } catch (const std::exception& ex) {
    engine::log::info(std::string("Exception in requestion banner with msseage ") + ex.what());
    engine::guarded(*this, no_function, [&] { throw; });  // hands the same failure to the report hook
  }
}

void AdMobAdapter::ShowBanner() {
  engine::guarded(*this, no_function, [] {
    if (bannerView) bannerView->show();
  });
}

void AdMobAdapter::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdMobAdapter::DestoryBanner() {
  engine::guarded(*this, no_function, [] {
    if (bannerView) {
      bannerView->destroy();
      // bannerView itself stays set, so a running CallBanner loop still counts the banner as
      // present; RequestBanner replaces the object and clears this flag.
      bannerDestroyed = true;
    }
  });
}

// Sets up the rewarded video with its listener and starts the first load. LoadRewardBasedVideo
// later reloads the same object without touching the listener, so this has to run first for
// rewarded events to arrive here.
void AdMobAdapter::CallRewardBasedVideo() {
  engine::guarded(*this, no_function, [this] {
    rewardBasedVideo = &admob().rewarded_video();
    engine::Ref<AdMobAdapter> self(this);
    rewardBasedVideo->set_listener([self](const AdEvent& e) {
      if (AdMobAdapter* me = self.get()) me->on_rewarded_event(e);
    });
    rewardBasedVideo->load(child_directed(), AssignAdIds_Kiv::instance->admobRewarded);
  });
}

void AdMobAdapter::LoadRewardBasedVideo() {
  engine::guarded(*this, no_function, [] {
    if (!rewardBasedVideo) rewardBasedVideo = &admob().rewarded_video();
    rewardBasedVideo->load(child_directed(), AssignAdIds_Kiv::instance->admobRewarded);
  });
}

// Unlike the interstitial check, asking here starts no load.
bool AdMobAdapter::HasRewardedAvaiable() { return rewardBasedVideo && rewardBasedVideo->is_loaded(); }

void AdMobAdapter::ShowRewardedAds() {
  if (rewardBasedVideo) rewardBasedVideo->show();
}

void AdMobAdapter::on_rewarded_event(const AdEvent& e) {
  using engine::log::info;
  switch (e.type) {
    case AdEventType::loaded: info("HandleRewardBasedVideoLoaded event received"); break;
    case AdEventType::failed_to_load:
      engine::guarded(*this, no_function, [&] {
        // Load failures also come from background loads, so this counts only if the request is
        // waiting for AdMob's video; otherwise send_rewarded_result drops it.
        send_rewarded_result(RewardedSource::admob, "RewardedVideoFailed");
        info("HandleRewardBasedVideoFailedToLoad event received with message: " + e.message);
      });
      break;
    case AdEventType::opening: info("HandleRewardBasedVideoOpened event received"); break;
    case AdEventType::started: info("HandleRewardBasedVideoStarted event received"); break;
    case AdEventType::rewarded:
      engine::guarded(*this, no_function, [&] {
        // Ends the request, which is what makes the closed event that follows harmless: a full
        // view gives rewarded then closed and sends only VideoWatches, while a video cut short
        // gives closed alone and sends RewardedVideoFailed.
        send_rewarded_result(RewardedSource::admob, "VideoWatches");
        info(fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", e.reward_amount, e.reward_type));
        // Fetches the next video straight after the reward; closing without a reward starts no
        // load here.
        LoadRewardBasedVideo();
      });
      break;
    case AdEventType::closed:
      // After the reward the request has its answer already; closing only fails a video cut short.
      send_rewarded_result(RewardedSource::admob, "RewardedVideoFailed");
      info("HandleRewardBasedVideoClosed event received");
      break;
    case AdEventType::leaving_application: info("HandleRewardBasedVideoLeftApplication event received"); break;
  }
}

}  // namespace game
