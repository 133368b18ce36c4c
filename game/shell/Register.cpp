/*
 * Binds the shell's behaviour classes to the strings they are registered under, then installs the
 * sound switches. The string is the key, not the class name, and the two do not always agree.
 * Calling it hands the types to the engine's registry, so it belongs before anything that looks
 * these names up.
 */
#include "game/shell/Register.h"

#include "game/shell/BgSoundController.h"
#include "game/shell/BgSoundScript.h"
#include "game/shell/FxCanvas.h"
#include "game/shell/ParentalGateCanvas.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/MainMenuButtons_Kiv.h"
#include "game/shell/PanelToggle.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/GrownUpsCorner.h"
#include "game/shell/SoundSwitches.h"
#include "game/shell/PopupHandler_Kiv.h"
#include "game/shell/PrivacyPanel_Kiv.h"
#include "game/shell/RateUs.h"
#include "game/shell/SendNotificationScript.h"
#include "game/shell/SaveData.h"
#include "game/shell/AchievementsButtonReveal.h"
#include "game/shell/reloadscene.h"
#include "game/shell/taptochangescene.h"
#include "game/shell/AdCountedSceneJump.h"
#include "game/shell/Selection.h"
#include "game/shell/UI.h"
#include "game/shell/splash.h"

namespace game::shell {

void register_types() {
  engine::register_type<splash>("splash");
  engine::register_type<UI>("UI");
  engine::register_type<Selection>("Selection");
  // The registered string differs from the class name here and for "taptochangescene1", "chking",
  // "Dont_Destroy" and "Dont_Destroy1". Rename a class freely, but keep its string, or scenes that
  // use it no longer find the type.
  engine::register_type<LoadingScreen>("LoadingHandeler_Kiv");
  engine::register_type<LoadScreenWithNativeAd_Kiv>("LoadScreenWithNativeAd_Kiv");
  engine::register_type<reloadscene>("reloadscene");
  engine::register_type<taptochangescene>("taptochangescene");
  engine::register_type<AdCountedSceneJump>("taptochangescene1");
  engine::register_type<AchievementsButtonReveal>("chking");
  engine::register_type<SaveData>("SaveData");
  engine::register_type<BgSoundScript>("BgSoundScript");
  engine::register_type<BgSoundController>("BgSoundController");
  engine::register_type<FxCanvas>("Dont_Destroy");
  engine::register_type<ParentalGateCanvas>("Dont_Destroy1");
  engine::register_type<MainMenuButtons_Kiv>("MainMenuButtons_Kiv");
  engine::register_type<PopupHandler_Kiv>("PopupHandler_Kiv");
  engine::register_type<PrivacyPanel_Kiv>("PrivacyPanel_Kiv");
  engine::register_type<RateUs>("RateUs");
  engine::register_type<PanelToggle>("PanelToggle");
  engine::register_type<SendNotificationScript>("SendNotificationScript");
  engine::register_type<ParentalGate>("ParentalGate");
  engine::register_type<GrownUpsCorner>("GrownUpsCorner");
  // Not a type: it adds a late-phase hook to the current world, so a world has to exist by now.
  install_sound_switches();
}

}  // namespace game::shell
