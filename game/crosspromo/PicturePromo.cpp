/*
 * Connects a promo to its refresh cycle through callbacks: updateUI draws and checkForUpdates
 * starts the download. The switches must be taken before begin_refresh, or the cycle starts
 * without the scene's values.
 */
#include "game/crosspromo/PicturePromo.h"

#include "game/crosspromo/PromoLinks.h"
#include "game/crosspromo/PromoStart.h"

namespace game {

void PicturePromo::take_switches() {
  refresh_.loader = SplashLoadCrossPromotion;
  refresh_.logOn = logOn;
}

void PicturePromo::begin_refresh(bool needs_reachability) {
  crosspromo::start_refresh(refresh_, *this, [this] { checkForUpdates(); }, [this](bool force) { return updateUI(force); },
                            needs_reachability);
}

void PicturePromo::loadConfig() { refresh_.loadConfig(); }

// The flag is set before the download, so a failed one still counts as this run's check.
void PicturePromo::checkForUpdates() {
  *updates_checked_ = true;
  start_routine(refresh_.DownloadJsonDescriptor([this](bool force) { return updateUI(force); }), "DownloadJsonDescriptor");
}

engine::Routine<> PicturePromo::apply_descriptor(std::string text) {
  // A named local, so the callback outlives the awaited update.
  crosspromo::PromoRefresh::UpdateUi redraw = [this](bool force) { return updateUI(force); };
  co_await refresh_.descriptor_update(std::move(text), redraw);
}

std::function<void()> PicturePromo::getBtnAction(const std::string& app_id) { return crosspromo::store_action(app_id); }

}  // namespace game
