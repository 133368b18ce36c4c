// A stored room state as the game meets it: damaged, from another build, naming objects the room
// has not; and a restored room that behaves as if the child had just put everything there.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "RoomPlay.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/store/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/memory/RoomMemory.h"

namespace {

using namespace memory_test;
using engine::Settings;
using engine::log::Level;

const std::string saloon = game::memory::record_name("Saloon");

class RoomState : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  // The saloon played (two seated, three moved), left and its record taken; the store then holds
  // `edit` of that record, and the saloon is entered again after a restart.
  struct Replayed {
    Room first_look, left, now;
  };
  Replayed replay(const std::function<void(engine::Settings::Record&)>& edit) {
    Replayed r;
    enter_room(h, "Saloon");
    r.first_look = describe();
    seat_and_move(h, 2, 3);
    r.left = describe();
    engine::Settings::Record record = *Settings::get_record(saloon);
    edit(record);
    Settings::set_record(saloon, record.version, record.data);
    h.log().clear();
    restart_in(h, "Saloon");
    r.now = describe();
    return r;
  }
  // Lines of that level, leaving out the remote settings' early reads that every start writes (the
  // doubles deliver no values).
  int lines(Level level) const { return h.log().count(level) - h.log().count(level, "read before the values arrived"); }
};

// Entries of the stored objects list, edited as JSON.
void edit_objects(engine::Settings::Record& record, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json doc = nlohmann::json::parse(record.data);
  edit(doc["objects"]);
  record.data = doc.dump();
}

TEST_F(RoomState, AStateThatCannotBeUsedIsSetAsideWithOneLineAndTheRoomStartsFresh) {
  struct Case {
    const char* what;
    std::function<void(engine::Settings::Record&)> edit;
    const char* line;
  };
  const Case cases[] = {
      {"damaged text", [](auto& r) { r.data = r.data.substr(0, r.data.size() / 2); }, "malformed JSON"},
      {"a newer build", [](auto& r) { r.version = 7; }, "version 7"},
      {"an older build", [](auto& r) { r.version = 0; }, "version 0"},
      {"one bad entry", [](auto& r) { edit_objects(r, [](nlohmann::json& o) { o[1]["pos"] = "left"; }); }, "pos is not three numbers"},
      {"not an object", [](auto& r) { r.data = "[1, 2]"; }, "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings::delete_all();
    std::string bad;
    const Replayed r = replay([&](auto& record) {
      c.edit(record);
      bad = record.data;
    });
    EXPECT_EQ(lines(Level::warning), 1);
    EXPECT_TRUE(h.log().contains(Level::warning, "Room memory: the stored state of Saloon cannot be used"));
    EXPECT_TRUE(h.log().contains(Level::warning, c.line));
    EXPECT_EQ(lines(Level::error), 0);
    // Never half restored: everything as first seen.
    for (const std::string& d : differences(r.first_look, r.now)) ADD_FAILURE() << d;
    ASSERT_TRUE(Settings::get_record(saloon + ".set-aside"));
    EXPECT_EQ(Settings::get_record(saloon + ".set-aside")->data, bad);
    // What is stored from now on is the room as it stands.
    if (const auto now = Settings::get_record(saloon)) {
      EXPECT_NE(now->data, bad);
    }
    // The next start says nothing more, and tidying up forgets the set-aside state too.
    h.log().clear();
    restart_in(h, "Saloon");
    EXPECT_EQ(lines(Level::warning), 0);
    game::memory::tidy_up_all_rooms();
    EXPECT_TRUE(Settings::record_names().empty());
  }
}

TEST_F(RoomState, AnObjectTheRoomNoLongerHasIsSkippedAndOneItDidNotHaveStaysWhereItStarted) {
  std::string dropped;
  const Replayed r = replay([&](auto& record) {
    edit_objects(record, [&](nlohmann::json& objects) {
      // A build that had one more thing, and none of the comb.
      nlohmann::json extra = objects[0];
      extra["id"] = "Canvas/RoomScroll/Room/Umbrella";
      objects.push_back(extra);
      for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->at("id").get<std::string>().ends_with("/Comb")) {
          objects.erase(it);
          dropped = "Comb";
          break;
        }
    });
  });
  ASSERT_EQ(dropped, "Comb");
  EXPECT_EQ(game::memory::room_memory_stats().skipped, 1);
  EXPECT_TRUE(h.log().contains(Level::info, "1 no longer in the room"));
  EXPECT_EQ(lines(Level::error) + lines(Level::warning), 0);
  Room left = r.left, first = r.first_look;
  left.erase("Comb");
  Room now = r.now;
  const Standing comb_now = now.find("Comb")->second;
  now.erase("Comb");
  for (const std::string& d : differences(left, now)) ADD_FAILURE() << d;
  Room comb_first, comb_now_room;
  comb_first.emplace("Comb", first.find("Comb")->second);
  comb_now_room.emplace("Comb", comb_now);
  for (const std::string& d : differences(comb_first, comb_now_room, 0.05f, false)) ADD_FAILURE() << "the comb: " << d;
}

// Put back as the child left it: still, posed, and earning nothing a second time. The vacuum
// cleaner left on the dust it cleaned finds it still clean.
TEST_F(RoomState, ARestoredRoomIsStillAndEarnsNothingAgain) {
  enter_room(h, "Saloon");
  engine::SceneObject* dust = h.find("Dust1");
  ASSERT_TRUE(dust);
  const float clean_before = Settings::get_float("clean", 0.f);
  std::optional<glm::vec2> vacuum = engine::ui::screen_point_of(*h.find("VacumeCleaner"));
  ASSERT_TRUE(vacuum);
  for (int i = 0; i < 6 && vacuum && vacuum->x > 1700.f; ++i) {  // the vacuum cleaner stands at the right end
    h.drag(glm::vec2(1500.f, 330.f), glm::vec2(600.f, 330.f), 0.5);
    h.advance(1.0);
    vacuum = engine::ui::screen_point_of(*h.find("VacumeCleaner"));
  }
  const std::optional<glm::vec2> dust_at = engine::ui::screen_point_of(*dust);
  ASSERT_TRUE(vacuum && dust_at);
  h.drag(*vacuum, *dust_at + glm::vec2(0.f, 40.f), 0.8);
  h.advance(3.0);
  const float clean_after = Settings::get_float("clean", 0.f);
  const float alpha = dust->get<engine::ui::Image>().color.a;
  ASSERT_GT(clean_after, clean_before) << "the vacuum cleaner reached the dust";
  ASSERT_LT(alpha, 1.f);
  seat_and_move(h, 2, 0);
  const Room left = describe();

  for (int visit = 0; visit < 2; ++visit) {
    if (visit == 0) leave_and_return(h, "Saloon");
    else restart_in(h, "Saloon");
    h.advance(2.0);
    EXPECT_FLOAT_EQ(Settings::get_float("clean", 0.f), clean_after) << "visit " << visit;
    EXPECT_NEAR(h.find("Dust1")->get<engine::ui::Image>().color.a, alpha, 0.11f) << "visit " << visit;
    for (const std::string& d : differences(left, describe())) ADD_FAILURE() << "visit " << visit << ": " << d;
    for (const char* name : {"char1", "char2"}) {
      engine::SceneObject* kid = h.find(name);
      ASSERT_TRUE(kid);
      EXPECT_TRUE(kid->transform().child(1)->active_self()) << name << " seated, visit " << visit;
      EXPECT_LT(glm::length(kid->get<engine::Rigidbody2D>().velocity()), 0.05f) << name << " still, visit " << visit;
    }
  }
  EXPECT_EQ(h.log().count(Level::error), 0);
}

// What the bin swallowed stays gone: the room restored from that state has it no more, reads
// back as stored, and is not stored again. A state without the list (an older build's) leaves it
// where the scene puts it.
TEST_F(RoomState, APropTheBinSwallowedStaysGone) {
  enter_room(h, "Saloon");
  engine::SceneObject* bin = h.find("Bin");
  ASSERT_TRUE(bin && h.find("VacumeCleaner"));
  ASSERT_TRUE(bring_into_view(h, *bin));
  const std::optional<glm::vec2> vacuum = engine::ui::screen_point_of(*h.find("VacumeCleaner"));
  ASSERT_TRUE(vacuum);
  h.drag(*vacuum, *engine::ui::screen_point_of(*bin), 0.6);
  h.advance(2.0);
  ASSERT_FALSE(h.find("VacumeCleaner")) << "the bin swallowed the vacuum cleaner";
  seat_and_move(h, 1, 1);
  const Room left = describe();
  const std::string stored = Settings::get_record(saloon)->data;
  ASSERT_NE(stored.find("VacumeCleaner"), std::string::npos);

  restart_in(h, "Saloon");
  const auto& stats = game::memory::room_memory_stats();
  EXPECT_TRUE(stats.restored_exactly);
  EXPECT_EQ(stats.skipped, 0);
  EXPECT_FALSE(h.find("VacumeCleaner"));
  for (const std::string& d : differences(left, describe())) ADD_FAILURE() << d;
  // Stored again as things settle, it is still gone.
  h.advance(1.0);
  EXPECT_EQ(nlohmann::json::parse(Settings::get_record(saloon)->data).value("gone", nlohmann::json::array()),
            nlohmann::json::array({"Canvas/RoomScroll/Room/VacumeCleaner"}));
  EXPECT_EQ(lines(Level::error), 0);

  nlohmann::json doc = nlohmann::json::parse(stored);
  doc.erase("gone");
  Settings::set_record(saloon, Settings::get_record(saloon)->version, doc.dump());
  restart_in(h, "Saloon");
  EXPECT_TRUE(h.find("VacumeCleaner")) << "a state that does not say it is gone";
}

// With memory off nothing is put back or stored; what was stored waits for it to come on again.
TEST_F(RoomState, MemoryOffForgetsNothing) {
  enter_room(h, "Saloon");
  const Room first_look = describe();
  seat_and_move(h, 1, 2);
  const Room left = describe();
  const auto stored = Settings::get_record(saloon);
  ASSERT_TRUE(stored);
  game::memory::keep_rooms(false);
  leave_and_return(h, "Saloon");
  for (const std::string& d : differences(first_look, describe())) ADD_FAILURE() << "off: " << d;
  seat_and_move(h, 0, 1);
  EXPECT_EQ(Settings::get_record(saloon)->data, stored->data);
  game::memory::keep_rooms(true);
  restart_in(h, "Saloon");
  for (const std::string& d : differences(left, describe())) ADD_FAILURE() << "on again: " << d;
}

}  // namespace

// A character let go among the eating scene's food pushes it, and it creeps to rest below the
// moving speed for seconds; the room is stored a few times meanwhile, not on every frame.
TEST_F(RoomState, AThingCreepingToRestIsStoredAFewTimesNotEveryFrame) {
  enter_room(h, "Eating");
  const int before = game::memory::room_memory_stats().saves;
  h.drag("Mia", glm::vec2(960.f, 300.f), 0.4);
  h.advance(3.0);
  const int saves = game::memory::room_memory_stats().saves - before;
  EXPECT_GE(saves, 1);
  EXPECT_LE(saves, 8) << "stored again on every frame";
  EXPECT_TRUE(Settings::get_record(game::memory::record_name("Eating")));
}
