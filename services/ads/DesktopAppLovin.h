#pragma once
// The AppLovin TEST network of the desktop: loads fill or fail after the configured delay, shown
// ads are full-screen "Test ad" overlays, the banner is a labelled strip. Events are the texts of
// applovin_event, sent to the registered receiver. No real ad service is contacted.

#include <memory>

#include "services/ads/AppLovin.h"
#include "services/ads/TestAdStage.h"
#include "services/ads/TestNetworkParts.h"

namespace services::ads {

class DesktopAppLovin final : public AppLovin {
 public:
  // `stage` must outlive this network; `offline` makes every load fail.
  DesktopAppLovin(TestAdStage& stage, NetworkAdPlans plans, bool offline);
  ~DesktopAppLovin() override;

  void set_sdk_key(std::string key) override;
  void set_child_directed(bool child_directed) override { child_directed_ = child_directed; }
  void initialize() override;
  void set_event_receiver(std::string object_name) override;
  void set_event_sink(EventSink sink) override;
  void preload_interstitial() override;
  bool has_preloaded_interstitial() const override;
  void show_interstitial() override;
  void load_rewarded_interstitial() override;
  bool is_rewarded_interstitial_ready() const override;
  void show_rewarded_interstitial() override;
  void show_banner(BannerX x, BannerY y) override;
  void set_rewarded_user_name(std::string name) override;
  void update(double dt) override;

  bool initialized() const { return initialized_; }
  const std::string& rewarded_user_name() const { return user_name_; }

 private:
  struct Slot {
    explicit Slot(AdKind k) : kind(k) {}
    AdKind kind;
    SimulatedLoad load;
    bool ready = false;
  };
  bool start_load(Slot& slot, const char* failed_text);
  void finish_load(Slot& slot, const char* loaded_text, const char* failed_text);
  void present(Slot& slot);
  void emit(std::string text);

  TestAdStage& stage_;
  NetworkAdPlans plans_;
  bool offline_;
  std::string key_;
  bool child_directed_ = false;
  bool initialized_ = false;
  std::string receiver_;
  EventSink sink_;
  std::string user_name_;
  Slot interstitial_{AdKind::interstitial};
  Slot rewarded_{AdKind::rewarded};
  Slot banner_{AdKind::banner};
  int banner_id_ = 0;
  bool banner_shown_ = false;
  EventQueue events_;
  // Lets stage callbacks notice that this network has ended.
  std::shared_ptr<DesktopAppLovin*> alive_;
};

}  // namespace services::ads
