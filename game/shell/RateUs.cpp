#include "game/shell/RateUs.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/shell/GatedLink.h"
#include "game/shell/GrownUpPrompts.h"

namespace game {

engine::PerRuntime<int> RateUs::counter{1};

namespace {
constexpr int show_at = 4;
constexpr int restart_at = 2;
}  // namespace

void RateUs::reflect(engine::TypeBuilder<RateUs>& t) {
  t.field("oth", &RateUs::oth, engine::required);
  t.op("HideAllPanel", &RateUs::HideAllPanel).op("GoingToStore", &RateUs::GoingToStore);
}

void RateUs::start() {
  if (engine::Settings::get_int("RateUs", 0) == 1) return;
  ++counter;
  engine::log::info(std::to_string(*counter));
  if (counter % show_at == 0) {
    counter = restart_at;
    // Shown at the scene's first calm moment: never over an ad or straight after one.
    engine::Ref<RateUs> self(this);
    start_routine(show_when_calm([self] {
                    if (self) self->oth->set_active(true);
                  }),
                  "show_when_calm");
  }
}

void RateUs::HideAllPanel() { oth->set_active(false); }

void RateUs::GoingToStore() {
  // Storing the flag alone would retire the panel for good although no store page ever opened.
  open_after_gate((*AssignAdIds_Kiv::instance)->rates_us, [] { engine::Settings::set_int("RateUs", 1); });
}

}  // namespace game
