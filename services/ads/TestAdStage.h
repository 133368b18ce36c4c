#pragma once
// The desktop "screen" of the test ad networks: the one full-screen test ad (if any) and the
// banner strips. The render layer draws overlay() and banners(); the close button of the overlay
// calls press_close(). Time advances only through update().

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/AdTypes.h"

namespace services::ads {

// A full-screen test ad to present. The callbacks run inside update() or press_close().
struct FullScreenAd {
  std::string network;
  AdKind kind = AdKind::interstitial;
  std::function<void()> on_run_complete;            // after test_ad_run_seconds on screen
  std::function<void(double seconds_shown)> on_closed;
};

class TestAdStage {
 public:
  // Puts `ad` on screen; false (logged) when another full-screen ad is showing.
  bool present(FullScreenAd ad);
  // The full-screen ad on screen, or nullopt.
  std::optional<AdOverlay> overlay() const;
  bool showing() const { return current_.has_value(); }
  // The close button: closes the ad when its button is visible; false otherwise.
  bool press_close();
  // Advances the ad on screen by `dt` unscaled seconds.
  void update(double dt);

  // Banner strips: add returns the banner's id; change and remove take it.
  int add_banner(BannerState state);
  void change_banner(int id, const std::function<void(BannerState&)>& change);
  void remove_banner(int id);
  // Every banner that exists, visible or hidden, oldest first.
  const std::vector<BannerState>& banners() const { return banners_; }

 private:
  struct Current {
    FullScreenAd ad;
    AdOverlay state;
    bool run_complete = false;
  };
  std::optional<Current> current_;
  std::vector<BannerState> banners_;
  int next_banner_id_ = 1;
};

}  // namespace services::ads
