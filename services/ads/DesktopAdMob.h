#pragma once
// The AdMob TEST network of the desktop: loads fill or fail after the configured delay, shown ads
// are full-screen "Test ad" overlays on the TestAdStage, banners are labelled strips. Nothing is
// requested from any real ad service and nothing touches the network.

#include <memory>
#include <vector>

#include "services/ads/AdMob.h"
#include "services/ads/TestAdStage.h"

namespace services::ads {

struct AdMobCore;
class AdMobObject;

class DesktopAdMob final : public AdMob {
 public:
  // `stage` must outlive this network; `offline` makes every load fail.
  DesktopAdMob(TestAdStage& stage, NetworkAdPlans plans, bool offline);
  ~DesktopAdMob() override;

  void initialize(std::function<void()> on_complete) override;
  std::shared_ptr<AdMobBanner> create_banner(const std::string& unit_id, BannerSize size,
                                             BannerPosition position) override;
  std::shared_ptr<AdMobInterstitial> create_interstitial(const std::string& unit_id) override;
  AdMobRewardedVideo& rewarded_video() override;
  void update(double dt) override;

 private:
  std::shared_ptr<AdMobCore> core_;
  std::vector<std::weak_ptr<AdMobObject>> objects_;
  std::shared_ptr<AdMobObject> rewarded_;
};

}  // namespace services::ads
