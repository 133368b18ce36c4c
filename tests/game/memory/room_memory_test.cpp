// Every room comes back as the child left it: after another room, after a restart.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "RoomPlay.h"
#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/store/Settings.h"
#include "game/memory/RoomMemory.h"

namespace {

using namespace memory_test;

testing_support::HarnessOptions drawn() {
  testing_support::HarnessOptions o;
  o.render = true;
  o.draw_on_demand = true;  // rasterised only when captured, as headless runs draw
  return o;
}

// Share of pixels that differ by more than a little in some channel.
double differing_share(const engine::Image& a, const engine::Image& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.empty()) return 1.0;
  long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const engine::Rgb8 p = a.get_pixel(x, y), q = b.get_pixel(x, y);
      if (std::abs(p.r - q.r) > 40 || std::abs(p.g - q.g) > 40 || std::abs(p.b - q.b) > 40) ++differing;
    }
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

class RoomMemory : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::GameHarness h{drawn()};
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
  const engine::Image left_frame = h.capture();
  ASSERT_TRUE(engine::Settings::get_record(game::memory::record_name(room)));

  leave_and_return(h, room);
  for (const std::string& d : differences(left, describe())) ADD_FAILURE() << room << " after another room: " << d;
  EXPECT_GT(game::memory::room_memory_stats().restored_objects, 0);
  EXPECT_TRUE(game::memory::room_memory_stats().restored_exactly);
  // The frame: the same but for what animates (blinks, the flying star, the hidden stars' spots).
  const engine::Image back_frame = h.capture();
  const double changed = differing_share(left_frame, back_frame);
  if (const char* dir = std::getenv("ROOM_MEMORY_FRAMES")) {  // a look at what is compared
    left_frame.write_png(std::string(dir) + "/" + room + "_left.png");
    back_frame.write_png(std::string(dir) + "/" + room + "_back.png");
  }
  EXPECT_LT(changed, 0.03) << room;
  RecordProperty("differing_pixels_after_another_room", std::to_string(changed));

  restart_in(h, room);
  for (const std::string& d : differences(left, describe())) ADD_FAILURE() << room << " after a restart: " << d;
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomMemory, ::testing::Values("Saloon", "Dentist", "Kitchen", "MailOffice", "Library", "Eating"));

}  // namespace
