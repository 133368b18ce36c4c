// The AdMob test network. Each ad object keeps its own load and listener; the network steps the
// loads and delivers the queued events from update(). Objects hold the network's core weakly, so
// an ad the game keeps past the network's end only logs.

#include "services/ads/DesktopAdMob.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/ads/TestNetworkParts.h"

namespace services::ads {

namespace {
constexpr const char* network_name = "AdMob";
constexpr const char* reward_type = "reward";
constexpr double reward_amount = 1;
}  // namespace

// Ad objects lock this only for the length of a call, so the core, its queue and the events still
// in it go when DesktopAdMob goes. The header declares the type, so it cannot move into the
// unnamed namespace.
struct AdMobCore {
  TestAdStage& stage;
  NetworkAdPlans plans;
  bool offline;
  EventQueue events;
};

const char* event_name(AdEventType type) {
  switch (type) {
    case AdEventType::loaded: return "loaded";
    case AdEventType::failed_to_load: return "failed to load";
    case AdEventType::opening: return "opening";
    case AdEventType::started: return "started";
    case AdEventType::rewarded: return "rewarded";
    case AdEventType::closed: return "closed";
    case AdEventType::leaving_application: return "leaving application";
  }
  return "loaded";
}

// What the three kinds of AdMob object share: a unit id, a load, a listener and event posting.
class AdMobObject : public std::enable_shared_from_this<AdMobObject> {
 public:
  AdMobObject(std::weak_ptr<AdMobCore> core, AdKind kind, std::string unit)
      : core_(std::move(core)), kind_(kind), unit_(std::move(unit)) {}
  virtual ~AdMobObject() = default;

  // Does nothing until the load reports its answer. The new state is stored before the event is
  // posted, so a listener that asks is_loaded() on delivery sees the result.
  void step(double dt) {
    if (!load_.step(dt)) return;
    loaded_ = load_.filled();
    if (loaded_) {
      engine::log::infof("AdMob test network: test {} loaded", kind_name(kind_));
      post(AdEvent::of(AdEventType::loaded));
    } else {
      engine::log::warningf("AdMob test network: test {} failed to load: {}", kind_name(kind_), load_.failure());
      post(AdEvent::failed(load_.failure()));
    }
    // Comes after loaded_ is set, because the banner's override works out its visibility from that
    // flag.
    load_finished();
  }

 protected:
  // Gives the caller a shared_ptr that keeps the core alive while it works, or null with a
  // warning. The operation word is used only in that warning.
  std::shared_ptr<AdMobCore> core(const char* operation) const {
    auto c = core_.lock();
    if (!c) engine::log::warningf("AdMob test network: {} on a {} after the network ended", operation, kind_name(kind_));
    return c;
  }

  void start_load(const AdRequest& request) {
    auto c = core("load");
    if (!c) return;
    log_load(network_name, kind_, unit_, request.child_directed);
    // An empty unit id is answered with a failure event straight away. The load itself is not
    // started, so no configured delay applies.
    if (unit_.empty()) {
      engine::log::error("AdMob test network: a load without an ad unit id fails");
      post(AdEvent::failed("No ad unit id"));
      return;
    }
    if (load_.active() || loaded_) {
      // A second load must not throw away an ad that is already there or on its way.
      engine::log::infof("AdMob test network: the {} is already {}", kind_name(kind_), loaded_ ? "loaded" : "loading");
      return;
    }
    // The plan is looked up by kind at each start, so a rewarded ad and a banner can fill or fail
    // differently on the same network.
    load_.start(c->plans.of(kind_), c->offline);
  }

  // Queues the event instead of calling the listener, so game code does not run inside load(),
  // show() or a stage callback. The queued entry holds the ad weakly: if the game drops the ad
  // before delivery, the event is dropped too. The listener is read at delivery, so one set after
  // load() still hears the result. weak_from_this() needs an object owned by a shared_ptr, hence
  // make_shared wherever these are created.
  void post(AdEvent event) {
    auto c = core_.lock();
    if (!c) return;
    std::weak_ptr<AdMobObject> self = weak_from_this();
    c->events.post([self, event = std::move(event)] {
      auto ad = self.lock();
      if (!ad || !ad->listener_) return;
      const AdListener listener = ad->listener_;  // the listener may replace itself while it runs
      listener(event);
    });
  }

  // Presents this ad full screen; false when it could not be shown.
  bool present() {
    auto c = core("show");
    if (!c) return false;
    if (!loaded_) {
      engine::log::warningf("AdMob test network: show called on a {} that is not loaded", kind_name(kind_));
      return false;
    }
    std::weak_ptr<AdMobObject> self = weak_from_this();
    // The stage may hold these callbacks longer than the game holds the ad, so they keep only a
    // weak pointer and do nothing once it is gone.
    FullScreenAd ad{network_name, kind_, {}, [self](double) {
                      if (auto a = self.lock()) a->post(AdEvent::of(AdEventType::closed));
                    }};
    // The reward depends on the run time, not on closing. A rewarded ad's close button and its
    // full run both come at 5 s, in the same stage update, so the rewarded event is queued before
    // the closed one.
    if (kind_ == AdKind::rewarded) {
      ad.on_run_complete = [self] {
        if (auto a = self.lock()) a->post(AdEvent::reward(reward_type, reward_amount));
      };
    }
    if (!c->stage.present(std::move(ad))) return false;
    // Cleared only after the stage has accepted the ad. If another ad is on screen, this one stays
    // loaded and can be shown later; after a successful show the game must load again.
    loaded_ = false;
    post(AdEvent::of(AdEventType::opening));
    if (kind_ == AdKind::rewarded) post(AdEvent::of(AdEventType::started));
    return true;
  }

  // Hook for a kind that must react when a load ends, filled or failed; TestBanner uses it to
  // redraw its strip.
  virtual void load_finished() {}

  std::weak_ptr<AdMobCore> core_;
  AdKind kind_;
  std::string unit_;
  AdListener listener_;
  SimulatedLoad load_;
  bool loaded_ = false;
};

namespace {

class TestInterstitial final : public AdMobInterstitial, public AdMobObject {
 public:
  using AdMobObject::AdMobObject;
  void set_listener(AdListener listener) override { listener_ = std::move(listener); }
  void load(const AdRequest& request) override { start_load(request); }
  bool is_loaded() const override { return loaded_; }
  void show() override { present(); }
};

class TestRewardedVideo final : public AdMobRewardedVideo, public AdMobObject {
 public:
  explicit TestRewardedVideo(std::weak_ptr<AdMobCore> core) : AdMobObject(std::move(core), AdKind::rewarded, {}) {}
  void set_listener(AdListener listener) override { listener_ = std::move(listener); }
  void load(const AdRequest& request, const std::string& unit_id) override {
    // The unit changes only when a new load can really start. If unit A is loading and load() is
    // called for unit B, the ad stays filed under A and start_load() ignores the request.
    if (!load_.active() && !loaded_) unit_ = unit_id;
    start_load(request);
  }
  bool is_loaded() const override { return loaded_; }
  void show() override { present(); }
};

class TestBanner final : public AdMobBanner, public AdMobObject {
 public:
  TestBanner(std::weak_ptr<AdMobCore> core, std::string unit, BannerSize size, BannerPosition position)
      : AdMobObject(std::move(core), AdKind::banner, std::move(unit)) {
    // Needs a live core and uses it unchecked; create_banner() guarantees that by passing the
    // network's own. The strip is added here but stays hidden, since visible starts as false.
    auto c = core_.lock();
    BannerState state;
    state.network = network_name;
    state.position = position;
    state.size = size;
    // Standard gives 320 wide, smart gives 0, which BannerState defines as the full screen width.
    state.width = size == BannerSize::standard ? 320 : 0;
    state.height = 50;
    banner_id_ = c->stage.add_banner(state);
    engine::log::infof("AdMob test network: banner created at {}", position_name(position));
  }
  // Dropping the last pointer takes the strip off the stage even when destroy() was not called.
  // After destroy() the id is already 0 and nothing more happens.
  ~TestBanner() override { remove(); }

  void set_listener(AdListener listener) override { listener_ = std::move(listener); }
  void load(const AdRequest& request) override {
    if (refuse_destroyed("load")) return;
    start_load(request);
  }
  void show() override {
    if (refuse_destroyed("show")) return;
    shown_ = true;
    refresh();
  }
  void hide() override {
    if (refuse_destroyed("hide")) return;
    shown_ = false;
    refresh();
  }
  void destroy() override {
    if (refuse_destroyed("destroy")) return;
    engine::log::info("AdMob test network: banner destroyed");
    remove();
  }

 private:
  void load_finished() override { refresh(); }

  // An id of 0 marks a destroyed banner. Calls on it are logged and ignored rather than passed to
  // the stage.
  bool refuse_destroyed(const char* operation) const {
    if (banner_id_ != 0) return false;
    engine::log::warningf("AdMob test network: {} called on a destroyed banner", operation);
    return true;
  }

  // The strip is visible only when it is both wanted and loaded, so show() and load() may come in
  // either order. With show() first, shown_ is true and loaded_ false, so it stays hidden until
  // load_finished() calls this again.
  void refresh() {
    auto c = core_.lock();
    if (!c || banner_id_ == 0) return;
    const bool visible = shown_ && loaded_;
    c->stage.change_banner(banner_id_, [visible](BannerState& b) { b.visible = visible; });
  }

  void remove() {
    auto c = core_.lock();
    if (c && banner_id_ != 0) c->stage.remove_banner(banner_id_);
    // Reset even when the core is gone, so a second call finds nothing to remove.
    banner_id_ = 0;
  }

  int banner_id_ = 0;
  bool shown_ = false;
};

}  // namespace

DesktopAdMob::DesktopAdMob(TestAdStage& stage, NetworkAdPlans plans, bool offline)
    : core_(std::make_shared<AdMobCore>(AdMobCore{stage, plans, offline, {}})) {
  // The network has one rewarded video for its whole life and owns it through rewarded_. The entry
  // in objects_ is weak, as for the other ads, and only gets it stepped.
  auto rewarded = std::make_shared<TestRewardedVideo>(core_);
  rewarded_ = rewarded;
  objects_.push_back(rewarded_);
}

DesktopAdMob::~DesktopAdMob() = default;

void DesktopAdMob::initialize(std::function<void()> on_complete) {
  engine::log::info("AdMob test network: initialising (test ads only)");
  // Completion is queued, so on_complete runs from update() and not before initialize() returns.
  // An empty function is accepted.
  core_->events.post([on_complete = std::move(on_complete)] {
    if (on_complete) on_complete();
  });
}

std::shared_ptr<AdMobBanner> DesktopAdMob::create_banner(const std::string& unit_id, BannerSize size,
                                                         BannerPosition position) {
  auto banner = std::make_shared<TestBanner>(core_, unit_id, size, position);
  // Only a weak entry is kept: the returned pointer is the owner, and the ad ends when the game
  // lets go of it.
  objects_.push_back(banner);
  return banner;
}

std::shared_ptr<AdMobInterstitial> DesktopAdMob::create_interstitial(const std::string& unit_id) {
  auto interstitial = std::make_shared<TestInterstitial>(core_, AdKind::interstitial, unit_id);
  objects_.push_back(interstitial);
  return interstitial;
}

// The downcast holds because the constructor stores a TestRewardedVideo here and nothing replaces
// it.
AdMobRewardedVideo& DesktopAdMob::rewarded_video() { return static_cast<TestRewardedVideo&>(*rewarded_); }

void DesktopAdMob::update(double dt) {
  std::erase_if(objects_, [](const std::weak_ptr<AdMobObject>& o) { return o.expired(); });
  // By index, without a copy of the list each frame: an object made during a step is appended
  // (and steps from the next frame); one dropped during a step no longer locks.
  const std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n && i < objects_.size(); ++i) {
    if (auto object = objects_[i].lock()) object->step(dt);
  }
  // Delivery follows the steps, so a load that ends in this update has its event queued before the
  // queue is delivered.
  core_->events.deliver("AdMob test network event");
}

}  // namespace services::ads
