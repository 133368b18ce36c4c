#pragma once
// The shared part of the picture promos (self promotion, rotating promo, more-apps page): the
// scene's two switches and the refresh cycle of PromoRefresh run as this behaviour's routines.
// Each kind keeps its own once-a-run "updates checked" flag and draws its own UI in updateUI.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Registry.h"
#include "game/crosspromo/PromoRefresh.h"

namespace game {

class PicturePromo : public engine::Behaviour {
 public:
  using CrossPromoDescriptor = crosspromo::CrossPromoDescriptor;
  using AppItem = crosspromo::AppItem;

  bool SplashLoadCrossPromotion = false;  // the loader instance: fetches and caches, shows nothing
  bool logOn = false;

  const std::string& configFileUrl() const { return refresh_.configFileUrl; }
  const std::optional<CrossPromoDescriptor>& _currentDesc() const { return refresh_._currentDesc; }

  void loadConfig();
  // Marks this kind's check as done for the run and downloads the descriptor.
  void checkForUpdates();
  // Draws the promo from the current descriptor (forceReplace: after a newer one arrived).
  virtual engine::Routine<> updateUI(bool forceReplace) = 0;
  std::function<void()> getBtnAction(const std::string& app_id);

 protected:
  PicturePromo(const crosspromo::PromoProfile& profile, bool& updates_checked)
      : refresh_(profile), updates_checked_(&updates_checked) {}

  // The two switches as scene fields of the subclass T.
  template <class T>
  static void reflect_switches(engine::TypeBuilder<T>& t) {
    t.template field<bool>("SplashLoadCrossPromotion", &T::SplashLoadCrossPromotion)
        .template field<bool>("logOn", &T::logOn);
  }

  // Hands the scene's switches to the refresh cycle.
  void take_switches();
  // Shows the cache and later checks for a newer descriptor, or downloads one at once.
  void begin_refresh(bool needs_reachability);
  // Applies a downloaded descriptor text: a newer one replaces the cache and redraws.
  engine::Routine<> apply_descriptor(std::string text);

  crosspromo::PromoRefresh refresh_;

 private:
  bool* updates_checked_;
};

}  // namespace game
