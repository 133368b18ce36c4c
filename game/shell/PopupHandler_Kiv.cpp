/*
 * Counts its own starts in the settings and opens the rating panel on every third one. Once
 * AppRate is stored as 1, start returns early and neither counts nor shows anything. RateUs stores
 * that value in the callback that runs after the page has opened, so a failed gate leaves the
 * panel coming back.
 */
#include "game/shell/PopupHandler_Kiv.h"

#include "engine/core/Guard.h"
#include "engine/store/Settings.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/shell/GatedLink.h"

namespace game {

namespace {
constexpr int popup_every = 3;
}

void PopupHandler_Kiv::reflect(engine::TypeBuilder<PopupHandler_Kiv>& t) {
  t.field("ratePopupCount", &PopupHandler_Kiv::ratePopupCount)
      .field("showingRatePopup", &PopupHandler_Kiv::showingRatePopup)
      .field("rateUsPopUp", &PopupHandler_Kiv::rateUsPopUp, engine::required);
  t.op("RateUs", &PopupHandler_Kiv::RateUs);
}

void PopupHandler_Kiv::start() {
  showingRatePopup = false;
  if (engine::Settings::get_int("AppRate", 0) == 1) return;
  ratePopupCount = engine::Settings::get_int("ratePopupCount", 1);
  // With nothing stored the count begins at 1, so the panel opens at 3, 6, 9 and so on.
  if (ratePopupCount % popup_every == 0) {
    rateUsPopUp->set_active(true);
    showingRatePopup = true;
  }
  engine::Settings::set_int("ratePopupCount", ratePopupCount + 1);
}

void PopupHandler_Kiv::RateUs() {
  engine::guarded(*this, engine::place_of(*this, "RateUs"), [&] {
    // The desktop has no store app, so the page is the hub's own store address.
    open_after_gate(AssignAdIds_Kiv::instance->rates_us, [] { engine::Settings::set_int("AppRate", 1); });
  });
}

}  // namespace game
