// A child dragging and seating in the saloon while the process is killed at random moments: every
// restart restores a state the room had at a frame that was committed (the frame announces the
// state it is about to commit), never a mix of two, and the settings file stays sound.
//
// Each round forks the running game; the child plays a seeded stream of drags and seats until it
// is killed (SIGKILL) after a seeded delay; the parent then checks the file and restarts the room
// from it, which the next round's child plays on from. Rounds are split over a few test cases so
// that they run side by side.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>

#include "GameHarness.h"
#include "RoomPlay.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/ScreenSpace.h"
#include "game/Register.h"
#include "game/interaction/DragAndDrop.h"
#include "game/memory/RoomMemory.h"

namespace {

using engine::Settings;

constexpr int rounds_per_case = 60;
const std::string room_record = game::memory::record_name("Saloon");

std::size_t fingerprint(const std::optional<Settings::Record>& r) {
  return r ? std::hash<std::string>{}(std::to_string(r->version) + ":" + r->data) : 0;
}

std::string integrity(const std::filesystem::path& db) {
  sqlite3* h = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return result;
}

// The game started again on its data folder, in the saloon.
void restart(testing_support::GameHarness& h) {
  h.restart();
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene("Saloon");
  h.frames(3);
}

// The child's play: drags of whatever is under a random point of the floor and the panel, to
// random points, with the character list opened now and then. Never returns.
[[noreturn]] void play(testing_support::GameHarness& h, unsigned seed, int announce_fd) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(150.f, 1770.f), y(120.f, 950.f), unit(0.f, 1.f);
  // Before each frame's commit: the state about to be committed.
  std::size_t last = fingerprint(Settings::get_record(room_record));
  engine::World::get().add_hook(engine::Phase::end_of_frame, "announce", [&] {
    const std::size_t now = fingerprint(Settings::get_record(room_record));
    if (now != last && write(announce_fd, &now, sizeof now) != static_cast<ssize_t>(sizeof now)) _exit(3);
    last = now;
  });
  for (;;) {
    const float pick = unit(rng);
    if (pick < 0.15f) {
      h.tap("CharacterToggle");
      h.frames(20);
      h.tap("KidButton");
      h.frames(10);
    } else {
      // A draggable in view, most of the time; else anywhere.
      std::vector<glm::vec2> targets;
      for (auto* box : engine::SceneObject::find_objects_of_type<engine::BoxCollider2D>())
        if (game::DragAndDrop::is_draggable(box->object()))
          if (auto p = engine::ui::screen_point_of(box->object()); p && p->x > 60 && p->x < 1860 && p->y > 60 && p->y < 1020)
            targets.push_back(*p);
      const glm::vec2 from = !targets.empty() && pick < 0.9f ? targets[rng() % targets.size()] : glm::vec2(x(rng), y(rng));
      h.drag(from, glm::vec2(x(rng), y(rng)), 0.1 + 0.3 * unit(rng));
      h.frames(static_cast<int>(unit(rng) * 40));
    }
  }
}

class RoomKills : public ::testing::TestWithParam<int> {
 protected:
  testing_support::GameHarness h;
};

TEST_P(RoomKills, EveryRestartRestoresACommittedStateWhole) {
  const unsigned base = 1000u * static_cast<unsigned>(GetParam());
  ASSERT_NO_FATAL_FAILURE(memory_test::enter_room(h, "Saloon"));
  std::mt19937 timing(base);
  int restored = 0, changed = 0;
  for (int round = 0; round < rounds_per_case; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::set<std::size_t> committed_or_about_to = {fingerprint(Settings::get_record(room_record))};
    Settings::close();  // the child opens its own connection
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      engine::log::set_console(false);
      if (!Settings::open(h.data_dir())) _exit(2);
      play(h, base + static_cast<unsigned>(round), fds[1]);
    }
    close(fds[1]);
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(30, 400)(timing)) * 1000u);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    std::size_t announced = 0;
    while (read(fds[0], &announced, sizeof announced) == static_cast<ssize_t>(sizeof announced))
      committed_or_about_to.insert(announced);
    close(fds[0]);

    ASSERT_EQ(integrity(h.data_dir() / "settings.db"), "ok");
    ASSERT_TRUE(Settings::open(h.data_dir()));
    const std::optional<Settings::Record> now = Settings::get_record(room_record);
    ASSERT_TRUE(committed_or_about_to.count(fingerprint(now))) << "a state the child never had";
    if (committed_or_about_to.size() > 1) ++changed;
    restart(h);
    if (now) {
      const auto& stats = game::memory::room_memory_stats();
      EXPECT_TRUE(stats.restored_exactly);
      if (!stats.restored_exactly)
        for (const auto& line : h.log().lines())
          if (line.message.find("reads back otherwise") != std::string::npos) ADD_FAILURE() << line.message;
      EXPECT_EQ(stats.skipped, 0);
      ++restored;
    }
  }
  for (const auto& line : h.log().lines())
    if (line.level == engine::log::Level::error) {
      ADD_FAILURE() << line.message;
      break;
    }
  // The play did change the room in most rounds, so the kills fell among real saves.
  EXPECT_GT(changed, rounds_per_case / 3);
  EXPECT_GT(restored, rounds_per_case / 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoomKills, ::testing::Values(1, 2, 3, 4));

}  // namespace
