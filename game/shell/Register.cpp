#include "game/shell/Register.h"

#include "game/shell/LoadingHandeler_Kiv.h"
#include "game/shell/SaveData.h"
#include "game/shell/chking.h"
#include "game/shell/reloadscene.h"
#include "game/shell/taptochangescene.h"
#include "game/shell/taptochangescene1.h"
#include "game/shell/Selection.h"
#include "game/shell/UI.h"
#include "game/shell/splash.h"

namespace game::shell {

void register_types() {
  engine::register_type<splash>("splash");
  engine::register_type<UI>("UI");
  engine::register_type<Selection>("Selection");
  engine::register_type<LoadingHandeler_Kiv>("LoadingHandeler_Kiv");
  engine::register_type<LoadScreenWithNativeAd_Kiv>("LoadScreenWithNativeAd_Kiv");
  engine::register_type<reloadscene>("reloadscene");
  engine::register_type<taptochangescene>("taptochangescene");
  engine::register_type<taptochangescene1>("taptochangescene1");
  engine::register_type<chking>("chking");
  engine::register_type<SaveData>("SaveData");
}

void reset_class_state() { SaveData::Instance = nullptr; }

}  // namespace game::shell
