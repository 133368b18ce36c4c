#pragma once
// Types shared by the three ad networks: ad kinds, load plans of the test networks, and the
// overlay and banner states that the render layer draws.

#include <string>

namespace services::ads {

enum class AdKind { banner, interstitial, rewarded };
const char* kind_name(AdKind kind);

// How a desktop test network answers a load of one kind: fill or not, after this many seconds.
struct AdLoadPlan {
  bool fills = true;
  double delay_seconds = 1.0;
};

// Load plans of one network, one per ad kind.
struct NetworkAdPlans {
  AdLoadPlan banner;
  AdLoadPlan interstitial;
  AdLoadPlan rewarded;
  const AdLoadPlan& of(AdKind kind) const;
  AdLoadPlan& of(AdKind kind);
};

// Timing of a full-screen test ad, in seconds since it was shown.
inline constexpr double interstitial_close_after_seconds = 3.0;
inline constexpr double rewarded_close_after_seconds = 5.0;
// A test ad has "run to its end" after this long: rewarded ads grant their reward then.
inline constexpr double test_ad_run_seconds = 5.0;
// The label every full-screen test ad carries.
inline constexpr const char* test_ad_label = "Test ad";
inline constexpr const char* test_banner_label = "Test banner";

// The full-screen test ad on screen: what the render layer draws over everything.
struct AdOverlay {
  std::string network;      // "AdMob", "AppLovin" or "Velto"
  AdKind kind = AdKind::interstitial;
  std::string label = test_ad_label;
  bool close_visible = false;
  double seconds_shown = 0;
  double close_after_seconds = interstitial_close_after_seconds;
};

// AdMob codes 0 to 6 in this order; the last two serve AppLovin's left/right centre codes.
enum class BannerPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, center, center_left, center_right };
const char* position_name(BannerPosition position);

enum class BannerSize { standard, smart };  // standard 320x50; smart spans the screen's width

// A banner strip of a test network; `width` 0 means the full width of the screen (logical pixels).
struct BannerState {
  int id = 0;
  std::string network;
  std::string label = test_banner_label;
  BannerPosition position = BannerPosition::bottom;
  BannerSize size = BannerSize::standard;
  int width = 320;
  int height = 50;
  bool visible = false;
};

}  // namespace services::ads
