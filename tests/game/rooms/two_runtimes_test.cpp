// Two games side by side in one process, each in its own runtime: the same seeded child plays the
// same room in each, in turns, and both end the same. Anything the runtimes shared (a class-wide
// instance, a counter, a cache) would carry one game's play into the other.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "GameHarness.h"
#include "RandomChild.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"
#include "game/sharing/LocalClock.h"

namespace {

struct Game {
  engine::Runtime runtime;
  std::unique_ptr<testing_support::GameHarness> h;
  std::unique_ptr<testing_support::RandomChild> child;
};

void walk(const engine::SceneObject& o, const std::string& path, std::vector<std::string>& out) {
  const glm::vec3 p = o.transform().position();
  out.push_back(fmt::format("{}/{} {} ({:.3f}, {:.3f})", path, o.name(), o.active_self() ? "on" : "off", p.x, p.y));
  for (const engine::SceneObject* c : o.transform().children()) walk(*c, path + "/" + o.name(), out);
}

// What a game looks like after a round: every object and where it stands, the log lines of the
// round (its own data folder shown as <data>), and every stored setting.
std::vector<std::string> state_of(testing_support::GameHarness& h) {
  std::vector<std::string> out;
  for (const engine::SceneObject* r : engine::World::get().roots(engine::ObjectSet::scene)) walk(*r, "", out);
  for (const engine::SceneObject* r : engine::World::get().roots(engine::ObjectSet::persistent)) walk(*r, "~", out);
  for (const auto& line : h.log().lines()) {
    std::string text = line.message;
    for (std::size_t at; (at = text.find(h.data_dir().string())) != std::string::npos;)
      text.replace(at, h.data_dir().string().size(), "<data>");
    out.push_back(fmt::format("log {} {}", static_cast<int>(line.level), text));
  }
  h.log().clear();
  engine::Settings::commit();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(engine::Settings::path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(fmt::format("setting {} = {}", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                  reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

void expect_same(const std::vector<std::string>& a, const std::vector<std::string>& b, const char* round) {
  EXPECT_EQ(a.size(), b.size()) << round;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      ADD_FAILURE() << round << ": first difference at " << i << ":\n  " << a[i] << "\n  " << b[i];
      return;
    }
}

class TwoRuntimes : public testing::TestWithParam<const char*> {};

TEST_P(TwoRuntimes, TheSameSeededPlayInEachEndsTheSameWhileTheOtherLives) {
  const std::vector<std::string> targets = {"CharacterToggle", "KidButton", "char1", "char2", "star_bar",
                                            "HiddenStar1", "GiftBox", "AB", "CloseButton", "Floor", "Room"};
  Game games[2];
  for (Game& g : games) {
    engine::Runtime::Use use(g.runtime);
    g.h = std::make_unique<testing_support::GameHarness>();
    // The same moment in both: the first-launch date is stored.
    game::set_wall_clock([] { return game::WallTime(std::chrono::hours(500000)); });
    ASSERT_TRUE(g.h->load_scene("splash"));
    g.child = std::make_unique<testing_support::RandomChild>(*g.h, GetParam(), targets, 20270103u);
  }
  // Round one in each, then round two in each (the room entered again): each game's round runs
  // while the other game's objects and state are alive.
  for (const char* round : {"first round", "second round"}) {
    std::vector<std::string> seen[2];
    for (int i = 0; i < 2; ++i) {
      engine::Runtime::Use use(games[i].runtime);
      games[i].child->play(20.0);
      seen[i] = state_of(*games[i].h);
    }
    EXPECT_GT(seen[0].size(), 50u);
    expect_same(seen[0], seen[1], round);
  }
  for (Game& g : games) {
    engine::Runtime::Use use(g.runtime);
    g.child.reset();
    g.h.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, TwoRuntimes, testing::Values("Saloon", "Kitchen"));

}  // namespace
