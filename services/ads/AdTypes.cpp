/*
 * Turns ad kinds and banner positions into the words that log lines use, and picks one ad kind's
 * load plan out of a network's three.
 */
#include "services/ads/AdTypes.h"

namespace services::ads {

const char* kind_name(AdKind kind) {
  switch (kind) {
    case AdKind::banner: return "banner";
    case AdKind::interstitial: return "interstitial";
    case AdKind::rewarded: return "rewarded";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; of() falls back to
  // interstitial in the same way.
  return "interstitial";
}

const AdLoadPlan& NetworkAdPlans::of(AdKind kind) const {
  switch (kind) {
    case AdKind::banner: return banner;
    case AdKind::interstitial: return interstitial;
    case AdKind::rewarded: return rewarded;
  }
  return interstitial;
}

AdLoadPlan& NetworkAdPlans::of(AdKind kind) {
  // Reuses the const lookup so the two overloads cannot drift apart. Casting const away is sound
  // here because this overload runs on a non-const object.
  return const_cast<AdLoadPlan&>(static_cast<const NetworkAdPlans&>(*this).of(kind));
}

const char* position_name(BannerPosition position) {
  switch (position) {
    case BannerPosition::top: return "top";
    case BannerPosition::bottom: return "bottom";
    case BannerPosition::top_left: return "top left";
    case BannerPosition::top_right: return "top right";
    case BannerPosition::bottom_left: return "bottom left";
    case BannerPosition::bottom_right: return "bottom right";
    case BannerPosition::center: return "centre";
    case BannerPosition::center_left: return "centre left";
    case BannerPosition::center_right: return "centre right";
  }
  return "bottom";
}

}  // namespace services::ads
