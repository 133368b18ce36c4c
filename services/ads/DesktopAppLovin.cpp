/*
 * Simulates AppLovin with three slots, for interstitial, rewarded and banner, that each pair a
 * load with a ready flag. A request starts a slot's load, update() steps it, and finish_load()
 * sets the flag and queues an event text. Showing a full-screen ad hands it to the stage and
 * empties the slot; the stage's callbacks then queue the later events. The banner instead keeps
 * its slot filled and lives as one strip on the stage. A key must be set and initialize() called
 * before a load can start.
 */
#include "services/ads/DesktopAppLovin.h"

#include "engine/core/Log.h"

namespace services::ads {
namespace {

constexpr const char* network_name = "AppLovin";

// Combines the row and the column into one position: left with bottom gives bottom_left, and
// center with center gives center.
BannerPosition position_of(BannerX x, BannerY y) {
  switch (y) {
    case BannerY::top:
      return x == BannerX::left ? BannerPosition::top_left : x == BannerX::right ? BannerPosition::top_right : BannerPosition::top;
    case BannerY::bottom:
      return x == BannerX::left    ? BannerPosition::bottom_left
             : x == BannerX::right ? BannerPosition::bottom_right
                                   : BannerPosition::bottom;
    case BannerY::center:
      return x == BannerX::left    ? BannerPosition::center_left
             : x == BannerX::right ? BannerPosition::center_right
                                   : BannerPosition::center;
  }
  return BannerPosition::bottom;
}

}  // namespace

// alive_ points at this object and is held by nobody else for long. When the network ends, the
// weak copies in stage callbacks stop locking, so an ad still on screen can close without reaching
// a dead object.
DesktopAppLovin::DesktopAppLovin(TestAdStage& stage, NetworkAdPlans plans, bool offline)
    : stage_(stage), plans_(plans), offline_(offline), alive_(std::make_shared<DesktopAppLovin*>(this)) {}

DesktopAppLovin::~DesktopAppLovin() {
  if (banner_id_ != 0) stage_.remove_banner(banner_id_);
}

void DesktopAppLovin::set_sdk_key(std::string key) { key_ = std::move(key); }

void DesktopAppLovin::initialize() {
  // Leaves initialized_ unchanged, so the game can set a key and call this again.
  if (key_.empty()) {
    engine::log::error("AppLovin test network: no SDK key is set; the network stays off");
    return;
  }
  initialized_ = true;
  engine::log::info("AppLovin test network: initialised (test ads only)");
}

void DesktopAppLovin::set_event_receiver(std::string object_name) { receiver_ = std::move(object_name); }

void DesktopAppLovin::set_event_sink(EventSink sink) { sink_ = std::move(sink); }

void DesktopAppLovin::set_rewarded_user_name(std::string name) { user_name_ = std::move(name); }

void DesktopAppLovin::emit(std::string text) {
  // Capturing this is sound because the queue is a member and cannot outlive the network. Receiver
  // and sink are read at delivery, so they may be set after the event was queued.
  events_.post([this, text = std::move(text)] {
    if (receiver_.empty() || !sink_) {
      engine::log::infof("AppLovin test network: event {} has no receiver", text);
      return;
    }
    // Runs a copy, so a sink that calls set_event_sink() does not destroy itself while running.
    const EventSink sink = sink_;
    sink(receiver_, text);
  });
}

// False means the load was refused and the failure text has been queued. True means an ad is
// loading or already there; in the second case no new loaded event follows.
bool DesktopAppLovin::start_load(Slot& slot, const char* failed_text) {
  log_load(network_name, slot.kind, {}, child_directed_);
  if (!initialized_) {
    engine::log::warningf("AppLovin test network: {} load before initialisation fails", kind_name(slot.kind));
    emit(failed_text);
    return false;
  }
  if (slot.load.active() || slot.ready) return true;  // keep the ad already there or on its way
  slot.load.start(plans_.of(slot.kind), offline_);
  return true;
}

void DesktopAppLovin::finish_load(Slot& slot, const char* loaded_text, const char* failed_text) {
  slot.ready = slot.load.filled();
  if (slot.ready) {
    engine::log::infof("AppLovin test network: test {} loaded", kind_name(slot.kind));
    emit(loaded_text);
  } else {
    engine::log::warningf("AppLovin test network: test {} failed to load: {}", kind_name(slot.kind),
                          slot.load.failure());
    emit(failed_text);
  }
}

void DesktopAppLovin::preload_interstitial() { start_load(interstitial_, applovin_event::interstitial_load_failed); }

bool DesktopAppLovin::has_preloaded_interstitial() const { return interstitial_.ready; }

void DesktopAppLovin::load_rewarded_interstitial() { start_load(rewarded_, applovin_event::rewarded_load_failed); }

bool DesktopAppLovin::is_rewarded_interstitial_ready() const { return rewarded_.ready; }

// Shared by both full-screen kinds. With nothing loaded it only logs, and no event is sent.
void DesktopAppLovin::present(Slot& slot) {
  if (!slot.ready) {
    engine::log::warningf("AppLovin test network: no {} is loaded to show", kind_name(slot.kind));
    return;
  }
  const bool rewarded = slot.kind == AdKind::rewarded;
  std::weak_ptr<DesktopAppLovin*> alive = alive_;
  // The order matters to the receiver: a rewarded ad reports stopped, then hidden, while an
  // interstitial reports hidden alone.
  FullScreenAd ad{network_name, slot.kind, {}, [alive, rewarded](double) {
                    auto self = alive.lock();
                    if (!self) return;
                    if (rewarded) {
                      (*self)->emit(applovin_event::rewarded_stopped);
                      (*self)->emit(applovin_event::rewarded_hidden);
                    } else {
                      (*self)->emit(applovin_event::interstitial_hidden);
                    }
                  }};
  if (rewarded) {
    ad.on_run_complete = [alive] {
      // Builds "REWARDAPPROVEDINFO|1|reward": the event text, the amount and the reward name.
      if (auto self = alive.lock()) (*self)->emit(std::string(applovin_event::reward_approved) + "|1|reward");
    };
  }
  if (!stage_.present(std::move(ad))) return;
  // Reached only when the stage took the ad. A refused ad keeps its slot and can be shown later
  // without a new load.
  slot.ready = false;
  emit(rewarded ? applovin_event::rewarded_started : applovin_event::interstitial_displayed);
}

void DesktopAppLovin::show_interstitial() { present(interstitial_); }

void DesktopAppLovin::show_rewarded_interstitial() { present(rewarded_); }

void DesktopAppLovin::show_banner(BannerX x, BannerY y) {
  const BannerPosition position = position_of(x, y);
  // The strip is created on the first call and reused after that, so a second call with other
  // codes moves the banner instead of adding another.
  if (banner_id_ == 0) {
    BannerState state;
    state.network = network_name;
    state.position = position;
    state.size = BannerSize::standard;
    banner_id_ = stage_.add_banner(state);
  }
  // Starts a load only if none is there or under way. After a failed load, the next show_banner()
  // therefore tries again.
  if (!banner_.ready && !banner_.load.active()) start_load(banner_, applovin_event::banner_load_failed);
  // False on a first call, since the load has only just begun; update() reveals the strip when the
  // load fills.
  const bool visible = banner_.ready;
  stage_.change_banner(banner_id_, [position, visible](BannerState& b) {
    b.position = position;
    b.visible = visible;
  });
  banner_shown_ = true;
  engine::log::infof("AppLovin test network: banner shown at {}", position_name(position));
}

void DesktopAppLovin::update(double dt) {
  if (interstitial_.load.step(dt)) {
    finish_load(interstitial_, applovin_event::interstitial_loaded, applovin_event::interstitial_load_failed);
  }
  if (rewarded_.load.step(dt)) {
    finish_load(rewarded_, applovin_event::rewarded_loaded, applovin_event::rewarded_load_failed);
  }
  if (banner_.load.step(dt)) {
    finish_load(banner_, applovin_event::banner_loaded, applovin_event::banner_load_failed);
    const bool visible = banner_.ready && banner_shown_;
    // The strip exists by now, because only show_banner() starts this load and it adds the strip
    // first.
    stage_.change_banner(banner_id_, [visible](BannerState& b) { b.visible = visible; });
  }
  // Runs after the slots are stepped, so results from this update are already queued.
  events_.deliver("AppLovin test network event");
}

}  // namespace services::ads
