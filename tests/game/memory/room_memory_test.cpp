// Every room comes back as the child left it: after another room, after a restart.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "RoomPlay.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Settings.h"
#include "game/memory/RoomMemory.h"

namespace {

using namespace memory_test;

class RoomMemory : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::GameHarness h;
};

TEST_P(RoomMemory, SeatedCharactersAndMovedPropsComeBackAfterAnotherRoomAndARestart) {
  const std::string room = GetParam();
  enter_room(h, room);
  const Room first_look = describe();
  const Played played = seat_and_move(h, 2, 3);
  EXPECT_EQ(played.seated, 2) << room;
  EXPECT_EQ(played.moved, 3) << room;
  const Room left = describe();
  ASSERT_FALSE(differences(first_look, left).empty());
  ASSERT_TRUE(engine::Settings::get_record(game::memory::record_name(room)));

  leave_and_return(h, room);
  for (const std::string& d : differences(left, describe())) ADD_FAILURE() << room << " after another room: " << d;
  EXPECT_GT(game::memory::room_memory_stats().restored_objects, 0);
  EXPECT_TRUE(game::memory::room_memory_stats().restored_exactly);

  restart_in(h, room);
  for (const std::string& d : differences(left, describe())) ADD_FAILURE() << room << " after a restart: " << d;
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomMemory, ::testing::Values("Saloon", "Dentist", "Kitchen", "MailOffice", "Library", "Eating"));

}  // namespace
