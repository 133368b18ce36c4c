// Two runtimes side by side: the single instances that rooms, rewards, the shell and the panel
// reach by name, and their run-wide values, belong to the runtime they were set in.

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Register.h"
#include "game/interaction/TouchQueries.h"
#include "game/panel/hearts.h"
#include "game/rewards/AchievementManager.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rewards/Orv_GameData.h"
#include "game/rewards/Orv_GlobalConstant.h"
#include "game/rewards/star_gotopos.h"
#include "game/rooms/EatingBiteMarks.h"
#include "game/rooms/Eating_scene.h"
#include "game/rooms/ovenCollider.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/RateUs.h"
#include "tests/support/RuntimeCases.h"

namespace {

// Puts a T on a new object and runs a single frame. It returns nothing: the rows that use it look
// for the component afterwards through its class's own static access, which is the route being
// tested. The frame goes to whichever world World::get() gives at the time of the call, so the
// runtime meant to own the component must be the current one.
template <class T>
void make(const char* name) {
  engine::SceneObject::create(name)->add_component<T>();
  engine::World::get().frame(1.0 / 60.0);  // some take their place when they start
}

TEST(RoomAndRewardState, EachRuntimeKeepsItsOwn) {
  game::register_all();
  // Each row holds a name, a change and a check that the change is visible. The lambdas capture
  // nothing and read the statics afresh on every call, so one check can be asked in different
  // runtimes. A new row needs a value that differs from the starting one, or its check would pass
  // without the change. The list and bite mark rows expect exactly 1, so they also fail if an
  // entry made elsewhere shows through: a second push would give 2.
  const testing_support::RuntimeCase pieces[] = {
      {"the achievement updater", [] { make<game::AchievementUpdater>("Updater"); },
       [] { return game::AchievementUpdater::Instance->get() != nullptr; }},
      {"the achievement data", [] { make<game::Orv_GameData>("Data"); },
       [] { return game::Orv_GameData::Instance->get() != nullptr; }},
      {"the music player", [] { make<game::BgSoundController>("Music"); },
       [] { return game::BgSoundController::Instance() != nullptr; }},
      {"the parental gate", [] { make<game::ParentalGate>("Gate"); },
       [] { return game::ParentalGate::instance->get() != nullptr; }},
      {"the oven zone", [] { make<game::ovenCollider>("Oven"); },
       [] { return game::ovenCollider::Instance->get() != nullptr; }},
      {"the character panel", [] { make<game::hearts>("Panel"); }, [] { return game::hearts::Instance() != nullptr; }},
      {"the lit star segments", [] { game::star_gotopos::counter = 3; }, [] { return *game::star_gotopos::counter == 3; }},
      {"the rating panel's starts", [] { game::RateUs::counter = 4; }, [] { return *game::RateUs::counter == 4; }},
      {"the claims badge", [] { game::Orv_GlobalConstant::notificationCount = 2; },
       [] { return *game::Orv_GlobalConstant::notificationCount == 2; }},
      {"the listed achievements", [] { game::AchievementManager::achivementKeys->push_back("phone"); },
       [] { return game::AchievementManager::achivementKeys->size() == 1; }},
      {"the bitten item's place", [] { game::Eating_scene::setPosOnUP = glm::vec2(5.f, 6.f); },
       [] { return *game::Eating_scene::setPosOnUP == glm::vec2(5.f, 6.f); }},
      {"the bite marks",
       [] {
         // No scene is loaded in this test, so the row supplies the mask object itself before it
         // places the mark.
         engine::SceneObject::create("DepthMask");
         game::eating::place_bite_mark({1.f, 2.f, 0.f});
       },
       [] { return game::eating::bite_mark_count() == 1; }},
      {"the last touch point", [] { game::TouchQueries::vector2D_getPositonVector2 = glm::vec2(7.f, 8.f); },
       [] { return *game::TouchQueries::vector2D_getPositonVector2 == glm::vec2(7.f, 8.f); }},
  };
  // No row has run before this call; the table only stores functions.
  testing_support::expect_change_stays_in_its_runtime(pieces);
}

}  // namespace
