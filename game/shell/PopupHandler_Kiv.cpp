#include "game/shell/PopupHandler_Kiv.h"

#include "engine/core/Guard.h"
#include "engine/store/Settings.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/shell/GatedLink.h"
#include "game/shell/GrownUpPrompts.h"

namespace game {

namespace {
constexpr int popup_every = 3;
}

void PopupHandler_Kiv::reflect(engine::TypeBuilder<PopupHandler_Kiv>& t) {
  t.field("ratePopupCount", &PopupHandler_Kiv::ratePopupCount)
      .field("showingRatePopup", &PopupHandler_Kiv::showingRatePopup)
      .field("rateUsPopUp", &PopupHandler_Kiv::rateUsPopUp, engine::required);
  t.op("RateUs", &PopupHandler_Kiv::RateUs, engine::guard);
}

void PopupHandler_Kiv::start() {
  showingRatePopup = false;
  if (engine::Settings::get_int("AppRate", 0) == 1) return;
  ratePopupCount = engine::Settings::get_int("ratePopupCount", 1);
  if (ratePopupCount % popup_every == 0) {
    // Shown at the scene's first calm moment: never over the consent panel or an ad.
    engine::Ref<PopupHandler_Kiv> self(this);
    start_routine(show_when_calm([self] {
                    if (!self) return;
                    self->rateUsPopUp->set_active(true);
                    self->showingRatePopup = true;
                  }),
                  "show_when_calm");
  }
  engine::Settings::set_int("ratePopupCount", ratePopupCount + 1);
}

void PopupHandler_Kiv::RateUs() {
  // The desktop has no store app, so the page is the hub's own store address.
  open_after_gate(AssignAdIds_Kiv::instance->rates_us, [] { engine::Settings::set_int("AppRate", 1); });
}

}  // namespace game
