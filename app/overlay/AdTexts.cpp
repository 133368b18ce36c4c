/*
 * Turns an ad's state into the words shown on it. ad_status_key reduces the state to one int,
 * either a countdown or a negative marker, and ad_status_line picks its wording from that same
 * key, so the two stay in step.
 */
#include "app/overlay/AdTexts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace overlay {
namespace {

using services::ads::AdKind;
using services::ads::AdOverlay;

// Frame times summed in floating point fall a hair short of whole seconds; this absorbs that.
constexpr double time_slack = 1e-9;
// Negative, so that they cannot equal a countdown, which is at least 1.
constexpr int key_closable = -1;
constexpr int key_reward_earned = -2;

// With 5 s to wait and 2.5 s shown, the 2.5 s left round up to 3. The floor of 1 keeps the line
// from saying 0 s while the button is still hidden.
int seconds_to_close(const AdOverlay& ad) {
  const double left = ad.close_after_seconds - ad.seconds_shown - time_slack;
  return std::max(1, static_cast<int>(std::ceil(left)));
}

}  // namespace

const char* kind_title(AdKind kind) {
  switch (kind) {
    case AdKind::banner: return "Banner";
    case AdKind::interstitial: return "Interstitial";
    case AdKind::rewarded: return "Rewarded video";
  }
  return "Interstitial";
}

std::string ad_source_line(const AdOverlay& ad) { return fmt::format("{} · {}", ad.network, kind_title(ad.kind)); }

int ad_status_key(const AdOverlay& ad) {
  if (!ad.close_visible) return seconds_to_close(ad);
  const bool earned =
      ad.kind == AdKind::rewarded && ad.seconds_shown + time_slack >= services::ads::test_ad_run_seconds;
  return earned ? key_reward_earned : key_closable;
}

std::string ad_status_line(const AdOverlay& ad) {
  switch (ad_status_key(ad)) {
    case key_closable: return "Tap × to close";
    case key_reward_earned: return "Reward earned · tap × to close";
    default: return fmt::format("You can close this ad in {} s", seconds_to_close(ad));
  }
}

}  // namespace overlay
