/*
 * Plays three ad networks in memory: requests are logged as text lines and change flags, while
 * whatever the game should hear is queued and handed over by a later update(), which ignores the
 * elapsed time. An AdMob or AppLovin load takes the answer scripted for its kind, or waits until
 * finish_loads() gives one. Each network has one full-screen slot, held from a successful show
 * until close(), or finish() for Velto. The AdMob double keeps its script, queue and ads in a
 * State that its ad objects reach through weak pointers; the other two hold theirs as members.
 */
#include "services/fakes/FakeAds.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace services::fakes {

using namespace services::ads;

namespace {

// Moves the queue into a local batch before running it, so an event that queues another neither
// invalidates the loop nor has the new one run in the same update.
void run_guarded(std::vector<std::function<void()>>& outbox, const char* context) {
  std::vector<std::function<void()>> batch;
  batch.swap(outbox);
  for (auto& event : batch) {
    try {
      event();
    } catch (const std::exception& e) {
      engine::log::exception(context, e);
    }
  }
}

}  // namespace

// One AdMob object of the double. It serves as banner, interstitial or rewarded video by `kind`;
// only the operations of its own kind are ever called through the interface it was handed out as.
class FakeAdMobAd final : public AdMobBanner,
                          public AdMobInterstitial,
                          public AdMobRewardedVideo,
                          public std::enable_shared_from_this<FakeAdMobAd> {
 public:
  FakeAdMobAd(std::weak_ptr<FakeAdMob::State> state, AdKind kind, std::string unit)
      : state_(std::move(state)), kind(kind), unit(std::move(unit)) {}

  void set_listener(AdListener l) override { listener = std::move(l); }
  void load(const AdRequest& request) override { start_load(request); }
  void load(const AdRequest& request, const std::string& unit_id) override {
    unit = unit_id;
    start_load(request);
  }
  bool is_loaded() const override { return loaded; }
  void show() override;
  void hide() override {
    record("hide");
    shown = false;
  }
  void destroy() override {
    record("destroy");
    destroyed = true;
  }

  void record(const std::string& what) const;
  void post(AdEvent event);
  void answer(bool fill, const std::string& message);
  void start_load(const AdRequest& request);

  // Weak because the State owns the rewarded ad: a strong pointer back would form a cycle and
  // neither would be freed. An ad that outlives the double finds nothing to lock, and its calls
  // then record and post nothing.
  std::weak_ptr<FakeAdMob::State> state_;
  AdKind kind;
  std::string unit;
  AdListener listener;
  bool loaded = false;
  // True while a load is held back by LoadAnswer::wait; finish_loads() picks its ads by this flag.
  bool waiting = false;
  bool shown = false;
  bool destroyed = false;
};

struct FakeAdMob::State {
  std::vector<std::string> calls;
  std::map<AdKind, std::pair<LoadAnswer, std::string>> answers;
  std::vector<std::function<void()>> outbox;
  // Weak, so the caller's pointer decides how long a banner or interstitial lives; expired entries
  // stay in the list and are skipped when locking fails.
  std::vector<std::weak_ptr<FakeAdMobAd>> ads;
  // Owned here because rewarded_video() hands out a plain reference, which must stay valid as long
  // as the double.
  std::shared_ptr<FakeAdMobAd> rewarded;
  // The ad holding the full-screen slot. If its last owner drops it, the pointer expires and the
  // slot is free without close().
  std::weak_ptr<FakeAdMobAd> on_screen;
};

void FakeAdMobAd::record(const std::string& what) const {
  if (auto s = state_.lock()) s->calls.push_back(std::string(kind_name(kind)) + " " + what);
}

// Queues the event with a weak pointer to the ad, so an ad released before the next update() hears
// nothing. `loaded` turns true at delivery, just before the listener runs: is_loaded() is still
// false between load() and that update().
void FakeAdMobAd::post(AdEvent event) {
  auto s = state_.lock();
  if (!s) return;
  std::weak_ptr<FakeAdMobAd> self = weak_from_this();
  s->outbox.push_back([self, event = std::move(event)] {
    auto ad = self.lock();
    if (!ad) return;
    if (event.type == AdEventType::loaded) ad->loaded = true;
    // The copy keeps the running function alive if the handler calls set_listener() on the same
    // ad.
    const AdListener l = ad->listener;
    if (l) l(event);
  });
}

void FakeAdMobAd::answer(bool fill, const std::string& message) {
  waiting = false;
  post(fill ? AdEvent::of(AdEventType::loaded) : AdEvent::failed(message));
}

void FakeAdMobAd::start_load(const AdRequest& request) {
  record("load" + (unit.empty() ? std::string() : " " + unit) + (request.child_directed ? " child-directed" : ""));
  auto s = state_.lock();
  if (!s) return;
  const auto it = s->answers.find(kind);
  // A kind without a scripted answer fills.
  const auto [how, message] = it == s->answers.end() ? std::pair{LoadAnswer::fill, std::string()} : it->second;
  if (how == LoadAnswer::wait) {
    waiting = true;
  } else {
    answer(how == LoadAnswer::fill, message);
  }
}

// A banner only sets its flag here, loaded or not; banner_visible() combines the two. A
// full-screen ad is ignored unless it is loaded and the slot is free, and showing it uses up the
// load, so a second show() needs another load() first.
void FakeAdMobAd::show() {
  record("show");
  auto s = state_.lock();
  if (!s) return;
  if (kind == AdKind::banner) {
    shown = true;
    return;
  }
  if (!loaded || s->on_screen.lock()) return;
  loaded = false;
  s->on_screen = weak_from_this();
  post(AdEvent::of(AdEventType::opening));
  if (kind == AdKind::rewarded) post(AdEvent::of(AdEventType::started));
}

FakeAdMob::FakeAdMob() : state_(std::make_shared<State>()) {
  // The State must exist before this ad, which keeps a weak pointer to it. The unit stays empty
  // until a load names one.
  state_->rewarded = std::make_shared<FakeAdMobAd>(state_, AdKind::rewarded, "");
  state_->ads.push_back(state_->rewarded);
}

FakeAdMob::~FakeAdMob() = default;

void FakeAdMob::initialize(std::function<void()> on_complete) {
  state_->calls.push_back("initialize");
  state_->outbox.push_back([on_complete = std::move(on_complete)] {
    if (on_complete) on_complete();
  });
}

std::shared_ptr<AdMobBanner> FakeAdMob::create_banner(const std::string& unit_id, BannerSize size,
                                                      BannerPosition position) {
  state_->calls.push_back("banner create " + unit_id + " " + (size == BannerSize::standard ? "standard" : "smart") +
                          " " + position_name(position));
  auto ad = std::make_shared<FakeAdMobAd>(state_, AdKind::banner, unit_id);
  state_->ads.push_back(ad);
  return ad;
}

std::shared_ptr<AdMobInterstitial> FakeAdMob::create_interstitial(const std::string& unit_id) {
  state_->calls.push_back("interstitial create " + unit_id);
  auto ad = std::make_shared<FakeAdMobAd>(state_, AdKind::interstitial, unit_id);
  state_->ads.push_back(ad);
  return ad;
}

AdMobRewardedVideo& FakeAdMob::rewarded_video() { return *state_->rewarded; }

void FakeAdMob::update(double) { run_guarded(state_->outbox, "AdMob double event"); }

void FakeAdMob::set_answer(AdKind kind, LoadAnswer answer, std::string message) {
  state_->answers[kind] = {answer, std::move(message)};
}

// Answering only queues events and runs no game code, so `ads` cannot grow during the loop. Ads of
// this kind that are not waiting are left alone.
void FakeAdMob::finish_loads(AdKind kind, bool fill, std::string message) {
  for (const auto& weak : state_->ads) {
    auto ad = weak.lock();
    if (ad && ad->kind == kind && ad->waiting) ad->answer(fill, message);
  }
}

void FakeAdMob::reward(std::string type, double amount) {
  if (auto ad = state_->on_screen.lock(); ad && ad->kind == AdKind::rewarded) {
    ad->post(AdEvent::reward(std::move(type), amount));
  }
}

void FakeAdMob::leave_application() {
  if (auto ad = state_->on_screen.lock()) ad->post(AdEvent::of(AdEventType::leaving_application));
}

// The slot is freed at once but the closed event waits for update(), so showing() is already empty
// when the listener hears of it and may show the next ad.
void FakeAdMob::close() {
  auto ad = state_->on_screen.lock();
  state_->on_screen.reset();
  if (ad) ad->post(AdEvent::of(AdEventType::closed));
}

std::optional<AdKind> FakeAdMob::showing() const {
  if (auto ad = state_->on_screen.lock()) return ad->kind;
  return std::nullopt;
}

bool FakeAdMob::banner_visible() const {
  return std::any_of(state_->ads.begin(), state_->ads.end(), [](const std::weak_ptr<FakeAdMobAd>& weak) {
    auto ad = weak.lock();
    return ad && ad->kind == AdKind::banner && ad->shown && ad->loaded && !ad->destroyed;
  });
}

const std::vector<std::string>& FakeAdMob::calls() const { return state_->calls; }

// Counts by the start of the line: after creating interstitials u1 and u2, "interstitial create"
// gives 2 and "interstitial create u1" gives 1.
int FakeAdMob::count_calls(std::string_view prefix) const {
  return static_cast<int>(std::count_if(state_->calls.begin(), state_->calls.end(),
                                        [&](const std::string& c) { return c.starts_with(prefix); }));
}

// AppLovin double.

void FakeAppLovin::set_sdk_key(std::string key) { calls_.push_back("set_sdk_key " + key); }
void FakeAppLovin::initialize() { calls_.push_back("initialize"); }
void FakeAppLovin::set_event_receiver(std::string object_name) {
  calls_.push_back("set_event_receiver " + object_name);
  receiver_ = std::move(object_name);
}
void FakeAppLovin::set_rewarded_user_name(std::string name) { calls_.push_back("set_rewarded_user_name " + name); }

void FakeAppLovin::show_banner(BannerX x, BannerY y) {
  calls_.push_back("show_banner " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
}

void FakeAppLovin::start_load(AdKind kind) {
  const auto it = answers_.find(kind);
  const LoadAnswer how = it == answers_.end() ? LoadAnswer::fill : it->second;
  if (how == LoadAnswer::wait) {
    // One flag per kind, so two loads started while waiting are ended by a single answer.
    waiting_[kind] = true;
  } else {
    due_.push_back({kind, how == LoadAnswer::fill});
  }
}

// Runs from update(), so readiness changes there and not when the load is requested. An unfilled
// answer also clears an ad that was ready before.
void FakeAppLovin::answer(AdKind kind, bool fill) {
  waiting_[kind] = false;
  if (kind == AdKind::interstitial) {
    interstitial_ready_ = fill;
    emit(fill ? applovin_event::interstitial_loaded : applovin_event::interstitial_load_failed);
  } else {
    rewarded_ready_ = fill;
    emit(fill ? applovin_event::rewarded_loaded : applovin_event::rewarded_load_failed);
  }
}

void FakeAppLovin::preload_interstitial() {
  calls_.push_back("preload_interstitial");
  start_load(AdKind::interstitial);
}

void FakeAppLovin::load_rewarded_interstitial() {
  calls_.push_back("load_rewarded_interstitial");
  start_load(AdKind::rewarded);
}

void FakeAppLovin::finish_loads(AdKind kind, bool fill) {
  if (waiting_[kind]) {
    waiting_[kind] = false;
    due_.push_back({kind, fill});
  }
}

void FakeAppLovin::show_interstitial() {
  calls_.push_back("show_interstitial");
  if (!interstitial_ready_ || showing_) return;
  interstitial_ready_ = false;
  showing_ = AdKind::interstitial;
  emit(applovin_event::interstitial_displayed);
}

void FakeAppLovin::show_rewarded_interstitial() {
  calls_.push_back("show_rewarded_interstitial");
  if (!rewarded_ready_ || showing_) return;
  rewarded_ready_ = false;
  showing_ = AdKind::rewarded;
  emit(applovin_event::rewarded_started);
}

void FakeAppLovin::reward(int amount, std::string name) {
  if (showing_ != AdKind::rewarded) return;
  // The text is the event name, the amount and the reward name joined by bars; with the default
  // arguments it ends in "|1|reward".
  emit(std::string(applovin_event::reward_approved) + "|" + std::to_string(amount) + "|" + name);
}

// A rewarded ad reports stopped before hidden, and both texts wait for update() although the slot
// is free on return.
void FakeAppLovin::close() {
  if (!showing_) return;
  if (*showing_ == AdKind::rewarded) {
    emit(applovin_event::rewarded_stopped);
    emit(applovin_event::rewarded_hidden);
  } else {
    emit(applovin_event::interstitial_hidden);
  }
  showing_.reset();
}

void FakeAppLovin::update(double) {
  const auto due = std::move(due_);
  due_.clear();
  // Answering before the outbox is taken puts the load events into this update's batch. A load the
  // receiver starts while handling them lands in `due_` and is answered at the next update.
  for (const auto& [kind, fill] : due) answer(kind, fill);
  std::vector<std::string> batch;
  batch.swap(outbox_);
  for (const std::string& text : batch) {
    // Without a receiver name or a sink the text is dropped, not kept for later.
    if (receiver_.empty() || !sink_) continue;
    try {
      // Calls a copy, so the handler may install another sink while it runs.
      const EventSink sink = sink_;
      sink(receiver_, text);
    } catch (const std::exception& e) {
      engine::log::exception("AppLovin double event", e);
    }
  }
}

// Velto double.

void FakeVelto::initialize(const std::string& game_id) {
  calls_.push_back("initialize " + game_id);
  game_id_ = game_id;
}

// A placement never passed to set_ready() is not ready. Showing an ad does not change the answer;
// it stays as scripted.
bool FakeVelto::is_ready(std::string_view placement) const {
  const auto it = ready_.find(placement);
  return it != ready_.end() && it->second;
}

// A refused show still reports `failed`, but from update() and not inside this call. An accepted
// one keeps its callback in `pending_`, whose having a value marks the slot as taken even when the
// callback itself is empty.
void FakeVelto::show(std::string_view placement, ResultCallback on_result) {
  calls_.push_back("show " + std::string(placement));
  if (!is_ready(placement) || pending_) {
    outbox_.push_back([cb = std::move(on_result)] {
      if (cb) cb(VeltoResult::failed);
    });
    return;
  }
  pending_ = std::move(on_result);
  // With a scripted result the ad ends inside this call, so showing() is false again on return
  // while the result waits for update().
  if (auto_result) finish(*auto_result);
}

void FakeVelto::finish(VeltoResult result) {
  if (!pending_) return;
  outbox_.push_back([cb = std::move(*pending_), result] {
    if (cb) cb(result);
  });
  // Moving the callback out leaves the optional engaged; without the reset showing() would stay
  // true and the next show() would fail.
  pending_.reset();
}

void FakeVelto::update(double) { run_guarded(outbox_, "Velto double result"); }

}  // namespace services::fakes
