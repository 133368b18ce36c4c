/*
 * Holds the one full-screen test ad and the banner strips that the networks put on screen.
 * present() takes an ad if the screen is free, update() ages it and reveals the close button, and
 * press_close() removes it and tells the network. Banners are separate from this and are changed
 * or removed by id.
 */
#include "services/ads/TestAdStage.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace services::ads {
namespace {
// Frame times summed in floating point fall a hair short of whole seconds; this absorbs that.
constexpr double time_slack = 1e-9;
}  // namespace

bool TestAdStage::present(FullScreenAd ad) {
  if (current_) {
    engine::log::warningf("{} test network: cannot show a {} while another test ad is on screen", ad.network,
                          kind_name(ad.kind));
    return false;
  }
  Current c;
  c.state.network = ad.network;
  c.state.kind = ad.kind;
  c.state.close_after_seconds =
      ad.kind == AdKind::rewarded ? rewarded_close_after_seconds : interstitial_close_after_seconds;
  engine::log::infof("{} test network: showing a test {} (close button after {} s)", ad.network, kind_name(ad.kind),
                     c.state.close_after_seconds);
  // Moved last, because the lines above still read the ad's network and kind.
  c.ad = std::move(ad);
  current_ = std::move(c);
  return true;
}

std::optional<AdOverlay> TestAdStage::overlay() const {
  if (!current_) return std::nullopt;
  return current_->state;
}

bool TestAdStage::press_close() {
  if (!current_ || !current_->state.close_visible) return false;
  // The ad is taken off the stage before its callback runs, so the callback can present another
  // one.
  Current closing = std::move(*current_);
  current_.reset();
  engine::log::infof("{} test network: test {} closed after {} s", closing.state.network,
                     kind_name(closing.state.kind), closing.state.seconds_shown);
  if (closing.ad.on_closed) closing.ad.on_closed(closing.state.seconds_shown);
  return true;
}

void TestAdStage::update(double dt) {
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!current_ || !(dt > 0)) return;
  AdOverlay& state = current_->state;
  state.seconds_shown += dt;
  // With the slack, a total of 2.9999999999 s counts as 3 s.
  if (state.seconds_shown + time_slack >= state.close_after_seconds) state.close_visible = true;
  if (!current_->run_complete && state.seconds_shown + time_slack >= test_ad_run_seconds) {
    // Set before the call, so the completion callback runs at most once per ad.
    current_->run_complete = true;
    if (current_->ad.on_run_complete) current_->ad.on_run_complete();
  }
}

int TestAdStage::add_banner(BannerState state) {
  // Replaces any id the caller filled in; the returned id is the handle for later calls.
  state.id = next_banner_id_++;
  banners_.push_back(std::move(state));
  return banners_.back().id;
}

void TestAdStage::change_banner(int id, const std::function<void(BannerState&)>& change) {
  const auto it = std::find_if(banners_.begin(), banners_.end(), [id](const BannerState& b) { return b.id == id; });
  // An unknown id is ignored, and the reference is meant only for the length of the call.
  if (it != banners_.end()) change(*it);
}

void TestAdStage::remove_banner(int id) {
  std::erase_if(banners_, [id](const BannerState& b) { return b.id == id; });
}

}  // namespace services::ads
