/*
 * Checks that scheduled notifications appear as toasts when they fall due and are kept in
 * notifications.json between runs. Each Game is one run of the program: building another on the
 * same folder with a later clock plays a restart, and within a run only update moves time on. The
 * tests for damaged files write the file before building the Game, since loading happens during
 * construction. The last test uses FakeNotifications alone, with neither Services nor a file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "services/Services.h"
#include "services/fakes/FakeServices.h"

namespace services {
namespace {

using engine::log::Level;

// Start of the first run in Unix seconds. A fixed value makes due times exact and independent of
// the real clock.
constexpr double launch_time = 1'700'000'000;

// A Services on `dir` whose wall clock reads `now` at start, with toasts that keep a history.
struct Game {
  Game(const std::filesystem::path& dir, double now) {
    ServiceConfig config;
    config.data_dir = dir;
    Services::Overrides o;
    auto t = std::make_unique<fakes::FakeToasts>();
    // Borrowed: the double is moved into Services on the next line, so toasts is valid only while
    // services lives.
    toasts = t.get();
    o.toasts = std::move(t);
    // This clock returns the same value on every call, so time passing within a run comes only
    // from the seconds given to update.
    o.unix_clock = [now] { return now; };
    services = std::make_unique<Services>(config, std::move(o));
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (const auto& s : toasts->history) texts.push_back(s.text);
    return texts;
  }
  fakes::FakeToasts* toasts;
  std::unique_ptr<Services> services;
};

// The text is the same for every reminder, so a delivered one shows as its title followed by ":
// Come back and play". The delay counts in seconds from the moment of scheduling.
NotificationRequest reminder(std::string title, double delay) {
  return {std::move(title), "Come back and play", delay, "icon_0", "icon_1", "Opened from Minimized Notification"};
}

// Four runs share one folder, starting at 0, 600, 7200 and 9000 seconds after launch_time. "Soon"
// is due at 10 and "Later" at 3600, so the first is delivered in run one and the second in run
// three.
TEST(Notifications, PersistAcrossRunsAndFireWhenDue) {
  services::testing::TempDir dir;
  {
    Game first(dir.path(), launch_time);
    auto& n = first.services->notifications();
    n.start(true);
    EXPECT_TRUE(n.schedule(reminder("Later", 3600)));
    EXPECT_TRUE(n.schedule(reminder("Soon", 10)));
    first.services->update(9.9);
    EXPECT_TRUE(first.shown().empty());
    // The two steps add up to 10.1 s, just past the 10 s of "Soon"; after 9.9 s nothing was due.
    first.services->update(0.2);
    EXPECT_EQ(first.shown(), std::vector<std::string>{"Soon: Come back and play"});
    EXPECT_EQ(first.toasts->history[0].length, ToastLength::long_toast);
    ASSERT_EQ(n.pending().size(), 1u);
    // The due time is kept as an absolute time, not as seconds left, so the time the game spends
    // closed counts as well.
    EXPECT_EQ(n.pending()[0].fire_at, launch_time + 3600);
  }
  {
    // Started again before the reminder is due: it is kept with every field, and not shown.
    Game second(dir.path(), launch_time + 600);
    // Passing true keeps what earlier runs left pending; the next test passes false, which clears
    // it.
    second.services->notifications().start(true);
    second.services->update(1.0 / 60);
    EXPECT_TRUE(second.shown().empty());
    const auto pending = second.services->notifications().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "Later");
    EXPECT_EQ(pending[0].small_icon, "icon_0");
    EXPECT_EQ(pending[0].large_icon, "icon_1");
    EXPECT_EQ(pending[0].returned_text, "Opened from Minimized Notification");
  }
  {
    // Started after it fell due while the game was closed: shown at the first frame, then gone for good.
    Game third(dir.path(), launch_time + 7200);
    // start is not called in this run, so delivery of an overdue reminder does not depend on it.
    third.services->update(1.0 / 60);
    EXPECT_EQ(third.shown(), std::vector<std::string>{"Later: Come back and play"});
  }
  Game fourth(dir.path(), launch_time + 9000);
  // "Later" is still overdue here, so showing nothing proves that its delivery also removed it
  // from the file.
  fourth.services->update(1.0 / 60);
  EXPECT_TRUE(fourth.shown().empty());
  EXPECT_TRUE(fourth.services->notifications().pending().empty());
}

TEST(Notifications, StartWithoutKeepingAndCancelAllClearThemForGood) {
  services::testing::TempDir dir;
  {
    Game g(dir.path(), launch_time);
    g.services->notifications().schedule(reminder("A", 5));
    g.services->notifications().schedule(reminder("B", 50));
  }
  {
    Game g(dir.path(), launch_time);
    // Both are present before start is called, so they were loaded when the Game was built;
    // start(false) is what removes them.
    EXPECT_EQ(g.services->notifications().pending().size(), 2u);
    g.services->notifications().start(false);
    EXPECT_TRUE(g.services->notifications().pending().empty());
    g.services->notifications().schedule(reminder("C", 5));
    g.services->notifications().cancel_all();
  }
  // At 100 s the delays of A, B and C (5, 50 and 5) are all past, so one left in the file would be
  // shown by the update.
  Game g(dir.path(), launch_time + 100);
  g.services->update(0.1);
  EXPECT_TRUE(g.shown().empty());
}

TEST(Notifications, SameDueTimeDeliversInScheduleOrder) {
  services::testing::TempDir dir;
  Game g(dir.path(), launch_time);
  // A delay of 0 is accepted and due at once. All three get the same due time, which leaves the
  // order of scheduling to decide.
  for (const char* title : {"one", "two", "three"}) g.services->notifications().schedule(reminder(title, 0));
  g.services->update(0);
  EXPECT_EQ(g.shown(), (std::vector<std::string>{"one: Come back and play", "two: Come back and play",
                                                 "three: Come back and play"}));
}

TEST(Notifications, RefusesBadDelays) {
  services::testing::TempDir dir;
  Game g(dir.path(), launch_time);
  // NaN needs its own case because every ordered comparison with it is false: a plain "delay < 0"
  // test would let it through.
  for (double delay : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    engine::log::Capture log;
    EXPECT_FALSE(g.services->notifications().schedule(reminder("bad", delay)));
    EXPECT_TRUE(log.contains(Level::error, "not scheduled"));
  }
  EXPECT_TRUE(g.services->notifications().pending().empty());
}

TEST(Notifications, CorruptFileIsMovedAsideAndTreatedAsEmpty) {
  // Three kinds of damage: text that is not JSON, valid JSON with a number as title, and an array
  // where an object is expected.
  for (const char* content : {"{not json", R"({"next_id": 2, "pending": [{"id": 1, "title": 5}]})", "[]"}) {
    services::testing::TempDir dir;
    std::ofstream(dir.path() / "notifications.json") << content;
    engine::log::Capture log;
    Game g(dir.path(), launch_time);
    EXPECT_TRUE(log.contains(Level::error, "is damaged")) << content;
    EXPECT_TRUE(g.services->notifications().pending().empty());
    std::ifstream aside(dir.path() / "notifications.corrupt-1.json");
    ASSERT_TRUE(aside) << content;
    // The file set aside must match byte for byte, so nothing the player had is lost.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), content);
    // The facility works on: a new notification is kept in a fresh file.
    EXPECT_TRUE(g.services->notifications().schedule(reminder("fresh", 60)));
    // g is still alive, so finding the notification here shows that schedule writes the file at
    // once and not at shutdown.
    Game again(dir.path(), launch_time);
    EXPECT_EQ(again.services->notifications().pending().size(), 1u);
  }
}

TEST(Notifications, OutOfRangeIdsAreDamageNeverOverflow) {
  // Each of these was undefined behaviour (an int overflow or a float-to-int conversion).
  const char* contents[] = {
      R"({"next_id": 1, "pending": [{"id": 2147483647, "title": "t", "text": "x", "fire_at": 1e12}]})",
      R"({"next_id": 1e30, "pending": []})",
      R"({"next_id": -5, "pending": []})",
      R"({"next_id": 1, "pending": [{"id": 1.5, "title": "t", "text": "x", "fire_at": 1e12}]})",
      R"({"next_id": 1, "pending": [{"id": 3, "title": "t", "text": "x", "fire_at": 1e400}]})",
      R"({"next_id": 1, "pending": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
  };
  // 2147483647 is the largest 32-bit int, so no id could follow it, and 1e400 exceeds the largest
  // double, about 1.8e308. One bad entry makes the whole file count as damaged: it is moved aside
  // and nothing is pending.
  for (const char* content : contents) {
    services::testing::TempDir dir;
    std::ofstream(dir.path() / "notifications.json") << content;
    engine::log::Capture log;
    Game g(dir.path(), launch_time);
    EXPECT_TRUE(log.contains(Level::error, "is damaged")) << content;
    EXPECT_TRUE(g.services->notifications().pending().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notifications.corrupt-1.json")) << content;
  }
}

TEST(Notifications, IdsThatRunOutAreRenumberedKeepingTheOrder) {
  services::testing::TempDir dir;
  // next_id is one below the largest int. "second" could take 2147483646 and "third" 2147483647,
  // but the counter could then go no further.
  std::ofstream(dir.path() / "notifications.json")
      << R"({"next_id": 2147483646, "pending": [{"id": 2147483645, "title": "first", "text": "x", "fire_at": 1700000100}]})";
  Game g(dir.path(), launch_time);
  auto& n = g.services->notifications();
  ASSERT_EQ(n.pending().size(), 1u);
  EXPECT_TRUE(n.schedule(reminder("second", 200)));
  EXPECT_TRUE(n.schedule(reminder("third", 300)));
  const auto pending = n.pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].title, "first");
  EXPECT_EQ(pending[2].title, "third");
  // Only the order of the ids is checked, because renumbering may change their values.
  EXPECT_LT(pending[0].id, pending[1].id);
  EXPECT_LT(pending[1].id, pending[2].id);
  // Reads back what was saved after the renumbering. An id of 2147483647 in the file would make it
  // count as damaged, as the test before this shows, and then nothing would be pending.
  Game again(dir.path(), launch_time);
  EXPECT_EQ(again.services->notifications().pending().size(), 3u);
}

TEST(Notifications, DoubleRecordsAndDelivers) {
  // The double starts its own clock at 100, so a delay of 5 is due at 105.
  fakes::FakeNotifications n(100);
  n.start(true);
  EXPECT_TRUE(n.schedule(reminder("x", 5)));
  EXPECT_FALSE(n.schedule(reminder("bad", -5)));
  // The refused request is recorded too, so requests shows what was asked and not what was
  // accepted.
  EXPECT_EQ(n.requests.size(), 2u);
  n.update(4.5);
  EXPECT_TRUE(n.delivered.empty());
  // 4.5 and 0.5 add up to exactly 5 in binary, so this also shows that a notification is delivered
  // when the clock equals its due time, not only after it.
  n.update(0.5);
  ASSERT_EQ(n.delivered.size(), 1u);
  EXPECT_EQ(n.delivered[0].fire_at, 105);
  EXPECT_EQ(n.starts, std::vector<bool>{true});
}

}  // namespace
}  // namespace services
