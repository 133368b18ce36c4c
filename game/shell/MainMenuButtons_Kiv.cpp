/*
 * Chooses which main menu panel to show and passes three links to the parental gate. start shows
 * the consent panel while the stored "privacy" value is 0, and CloseGDPRPanel stores 1 so that
 * later starts skip it. On the back key, update reads ispanel to decide between closing and
 * opening, and player_has_rated picks the panel to open.
 */
#include "game/shell/MainMenuButtons_Kiv.h"

#include "engine/core/Guard.h"
#include "engine/input/Input.h"
#include "engine/store/Settings.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/shell/GatedLink.h"
#include "game/shell/ParentalGate.h"
#include "services/Runtime.h"

namespace game {

namespace {
constexpr const char* guard_place = "function not set";

void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (engine::SceneObject* p = o.get()) p->set_active(shown);
}
}  // namespace

void MainMenuButtons_Kiv::reflect(engine::TypeBuilder<MainMenuButtons_Kiv>& t) {
  t.field("ExistPanel", &MainMenuButtons_Kiv::ExistPanel, engine::required)
      .field("RateUs", &MainMenuButtons_Kiv::RateUs, engine::required);
  t.field("GDPRPanel", &MainMenuButtons_Kiv::GDPRPanel, engine::required).field("ispanel", &MainMenuButtons_Kiv::ispanel);
  t.op("ClosePanel", &MainMenuButtons_Kiv::ClosePanel).op("ExitApplication", &MainMenuButtons_Kiv::ExitApplication);
  t.op("CloseGDPRPanel", &MainMenuButtons_Kiv::CloseGDPRPanel, engine::guard_at(guard_place))
      .op("MoreGames", &MainMenuButtons_Kiv::MoreGames);
  t.op("RateUsLink", &MainMenuButtons_Kiv::RateUsLink).op("PrivacyPolicyLink", &MainMenuButtons_Kiv::PrivacyPolicyLink);
  t.hook<engine::Hook::start>(engine::guard_at(guard_place));
}

bool MainMenuButtons_Kiv::player_has_rated() {
  // A key that was never stored reads as 0, so a new player counts as not having rated; either
  // flag at 1 is enough.
  return engine::Settings::get_int("AppRate", 0) == 1 || engine::Settings::get_int("RateUs", 0) == 1;
}

void MainMenuButtons_Kiv::start() {
  if (engine::Settings::get_int("privacy", 0) == 0) {
    GDPRPanel->set_active(true);
    ispanel = true;
  }
}

void MainMenuButtons_Kiv::update() {
  // Acts on release of the key. The gate also holds the key in the frame it closes, so one press
  // cannot both cancel the gate and open a panel here.
  if (!engine::Input::get_key_up("escape") || ParentalGate::holds_back_key()) return;
  if (ispanel) {
    ClosePanel();
    return;
  }
  ispanel = true;
  show(player_has_rated() ? ExistPanel : RateUs, true);
}

void MainMenuButtons_Kiv::ClosePanel() {
  engine::guarded(*this, guard_place, [&] {
    // Cleared before the panels are touched, so the flag is already false if one of the calls
    // below throws.
    ispanel = false;
    RateUs->set_active(false);
    ExistPanel->set_active(false);
  });
}

void MainMenuButtons_Kiv::ExitApplication() { services::current().request_quit(); }

void MainMenuButtons_Kiv::CloseGDPRPanel() {
  engine::Settings::set_int("privacy", 1);
  GDPRPanel->set_active(false);
}

// With the gate on, this returns before anything opens; the page follows from a correct answer.
void MainMenuButtons_Kiv::MoreGames() { open_after_gate(AssignAdIds_Kiv::instance->moreGames); }

void MainMenuButtons_Kiv::RateUsLink() { open_after_gate(AssignAdIds_Kiv::instance->rates_us); }

void MainMenuButtons_Kiv::PrivacyPolicyLink() { open_after_gate(AssignAdIds_Kiv::instance->privacypolicy); }

}  // namespace game
