#pragma once
// The Velto TEST network of the desktop. After initialize() the default placement ("video", an
// interstitial) and "rewardedVideo" (a rewarded ad) load by the configured plans, and each reloads
// after it has been shown. A shown ad is a full-screen "Test ad" overlay; closing it reports
// `finished` once it has run test_ad_run_seconds, else `skipped`. No real ad service is contacted.

#include <map>
#include <memory>
#include <set>

#include "services/ads/TestAdStage.h"
#include "services/ads/TestNetworkParts.h"
#include "services/ads/Velto.h"

namespace services::ads {

class DesktopVelto final : public Velto {
 public:
  // `stage` must outlive this network; `offline` makes every load fail.
  DesktopVelto(TestAdStage& stage, NetworkAdPlans plans, bool offline);

  using Velto::is_ready;
  using Velto::show;
  void set_child_directed(bool child_directed) override { child_directed_ = child_directed; }
  void initialize(const std::string& game_id) override;
  bool is_ready(std::string_view placement) const override;
  void show(std::string_view placement, ResultCallback on_result) override;
  void update(double dt) override;

  bool initialized() const { return initialized_; }

 private:
  struct Placement {
    explicit Placement(AdKind k) : kind(k) {}
    AdKind kind;
    SimulatedLoad load;
    bool ready = false;
  };
  const Placement* find(std::string_view placement) const;
  Placement* find(std::string_view placement) {
    return const_cast<Placement*>(static_cast<const DesktopVelto&>(*this).find(placement));
  }
  void start_load(const std::string& name, Placement& placement);
  void report(ResultCallback callback, VeltoResult result);

  TestAdStage& stage_;
  NetworkAdPlans plans_;
  bool offline_;
  bool initialized_ = false;
  bool child_directed_ = false;
  std::map<std::string, Placement, std::less<>> placements_;
  mutable std::set<std::string, std::less<>> unknown_warned_;
  EventQueue events_;
  std::shared_ptr<DesktopVelto*> alive_;
};

}  // namespace services::ads
