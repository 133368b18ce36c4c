#pragma once
// Scriptable doubles of the three ad networks. Loads answer at the next update() as scripted
// (fill, fail, or wait for the test), shown ads stay "on screen" until the test closes them, and
// every call is recorded as a line of text such as "interstitial load ca-unit child-directed".
// Events are queued and delivered from update(), as on the desktop networks.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/AdMob.h"
#include "services/ads/AppLovin.h"
#include "services/ads/Velto.h"

namespace services::fakes {

// How a load of one kind is answered.
enum class LoadAnswer { fill, fail, wait };

class FakeAdMob final : public ads::AdMob {
 public:
  struct State;
  FakeAdMob();
  ~FakeAdMob() override;

  void initialize(std::function<void()> on_complete) override;
  std::shared_ptr<ads::AdMobBanner> create_banner(const std::string& unit_id, ads::BannerSize size,
                                                  ads::BannerPosition position) override;
  std::shared_ptr<ads::AdMobInterstitial> create_interstitial(const std::string& unit_id) override;
  ads::AdMobRewardedVideo& rewarded_video() override;
  void update(double dt) override;

  // Script: later loads of `kind` fill, fail with `message`, or wait for finish_loads().
  void set_answer(ads::AdKind kind, LoadAnswer answer, std::string message = "No fill");
  // Ends every waiting load of `kind` at the next update().
  void finish_loads(ads::AdKind kind, bool fill, std::string message = "No fill");
  // The ad on screen: report a reward, the player leaving the app, or its closing.
  void reward(std::string type = "reward", double amount = 1);
  void leave_application();
  void close();

  std::optional<ads::AdKind> showing() const;
  // Whether a banner is shown, loaded and not destroyed.
  bool banner_visible() const;
  const std::vector<std::string>& calls() const;
  int count_calls(std::string_view prefix) const;

 private:
  std::shared_ptr<State> state_;
};

class FakeAppLovin final : public ads::AppLovin {
 public:
  void set_sdk_key(std::string key) override;
  void set_child_directed(bool child_directed) override {
    calls_.push_back(child_directed ? "set_child_directed yes" : "set_child_directed no");
    child_directed_ = child_directed;
  }
  bool child_directed() const { return child_directed_; }
  void initialize() override;
  void set_event_receiver(std::string object_name) override;
  void set_event_sink(EventSink sink) override { sink_ = std::move(sink); }
  void preload_interstitial() override;
  bool has_preloaded_interstitial() const override { return interstitial_ready_; }
  void show_interstitial() override;
  void load_rewarded_interstitial() override;
  bool is_rewarded_interstitial_ready() const override { return rewarded_ready_; }
  void show_rewarded_interstitial() override;
  void show_banner(ads::BannerX x, ads::BannerY y) override;
  void set_rewarded_user_name(std::string name) override;
  void update(double dt) override;

  // Script: later loads of `kind` (interstitial or rewarded) fill, fail, or wait for finish_loads().
  void set_answer(ads::AdKind kind, LoadAnswer answer) { answers_[kind] = answer; }
  // Ends the waiting load of `kind` at the next update().
  void finish_loads(ads::AdKind kind, bool fill);
  // Queues any event text for the receiver (for texts the network would send on its own).
  void emit(std::string text) { outbox_.push_back(std::move(text)); }
  // The ad on screen: reports the reward (rewarded only) or closes it.
  void reward(int amount = 1, std::string name = "reward");
  void close();

  std::optional<ads::AdKind> showing() const { return showing_; }
  const std::vector<std::string>& calls() const { return calls_; }
  const std::string& receiver() const { return receiver_; }

 private:
  void start_load(ads::AdKind kind);
  void answer(ads::AdKind kind, bool fill);

  std::vector<std::string> calls_;
  std::map<ads::AdKind, LoadAnswer> answers_;
  std::map<ads::AdKind, bool> waiting_;  // loads waiting for the test
  std::vector<std::pair<ads::AdKind, bool>> due_;  // loads answered (filled?) at the next update
  bool interstitial_ready_ = false;
  bool rewarded_ready_ = false;
  std::optional<ads::AdKind> showing_;
  std::string receiver_;
  EventSink sink_;
  std::vector<std::string> outbox_;
  bool child_directed_ = false;
};

class FakeVelto final : public ads::Velto {
 public:
  using Velto::is_ready;
  using Velto::show;
  void set_child_directed(bool child_directed) override {
    calls_.push_back(child_directed ? "set_child_directed yes" : "set_child_directed no");
    child_directed_ = child_directed;
  }
  bool child_directed() const { return child_directed_; }
  void initialize(const std::string& game_id) override;
  bool is_ready(std::string_view placement) const override;
  void show(std::string_view placement, ResultCallback on_result) override;
  void update(double dt) override;

  void set_ready(std::string_view placement, bool ready) { ready_[std::string(placement)] = ready; }
  // When set, a shown ad ends with this result at the next update; otherwise it waits for finish().
  std::optional<ads::VeltoResult> auto_result;
  // Ends the ad on screen with `result`.
  void finish(ads::VeltoResult result);

  bool showing() const { return static_cast<bool>(pending_); }
  const std::vector<std::string>& calls() const { return calls_; }
  const std::string& game_id() const { return game_id_; }

 private:
  std::vector<std::string> calls_;
  std::map<std::string, bool, std::less<>> ready_;
  std::string game_id_;
  std::optional<ResultCallback> pending_;
  std::vector<std::function<void()>> outbox_;
  bool child_directed_ = false;
};

}  // namespace services::fakes
