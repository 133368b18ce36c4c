/*
 * Steps coroutines frame by frame through the Harness and reads the traces they leave. Runner's
 * routines append to events or count frames_seen, so a test starts one, runs a known number of
 * frames and compares the exact result. The expected frame numbers rest on 60 frames to the
 * second. Later tests look at how long a wait keeps its predicate, and at predicates that stop
 * routines or throw.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "Probe.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using engine::Routine;
using engine::SceneObject;

namespace {

struct Runner : engine::Behaviour {
  // Entries made after a wait carry the frame count behind the '@', so a test can pin the very
  // frame in which the routine resumed.
  std::vector<std::string> events;
  int frames_seen = 0;

  Routine<> wait_game(double s) {
    co_await engine::seconds(s);
    events.push_back("game@" + std::to_string(engine::Time::frame_count()));
  }
  Routine<> wait_real(double s) {
    co_await engine::realtime(s);
    events.push_back("real@" + std::to_string(engine::Time::frame_count()));
  }
  // Suspends once before returning, so that the awaiting routine has to be resumed with the value
  // instead of getting it straight away.
  Routine<int> child(int n) {
    co_await engine::next_frame();
    co_return n * 2;
  }
  Routine<> parent() {
    const int v = co_await child(21);
    events.push_back("child gave " + std::to_string(v));
    co_await engine::end_of_frame();
    events.push_back("end of frame");
  }
  Routine<> failing() {
    co_await engine::next_frame();
    throw std::runtime_error("routine broke");
  }
  Routine<> forever() {
    for (;;) {
      // Counted before the wait, so the first count falls inside start_routine and n frames later
      // the total is n + 1.
      ++frames_seen;
      co_await engine::next_frame();
    }
  }
  Routine<> named() {
    events.push_back("named started");
    co_await engine::seconds(100);
  }
  void Ping() { events.push_back("ping@" + std::to_string(engine::Time::frame_count())); }

  static void reflect(engine::TypeBuilder<Runner>& t) {
    // These names are what start_routine("named") and invoke("Ping") look up; a name that is not
    // registered here, such as "Missing", ends in a logged error.
    t.routine("named", &Runner::named);
    t.op("Ping", &Runner::Ping);
  }
};

class Routines : public ::testing::Test {
 protected:
  // The fixture's Harness member is built before SetUp runs, so the type and the object are made
  // with the harness already in place. Registering Runner anew for each test is harmless, as it is
  // the same class.
  void SetUp() override {
    engine::register_type<Runner>("Runner");
    o = SceneObject::create("runner");
    r = &o->add_component<Runner>();
  }
  testing_support::Harness h{testing_support::fixture_content()};
  SceneObject* o = nullptr;
  Runner* r = nullptr;
};

TEST_F(Routines, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  struct Case {
    float scale;
    int game_frame;  // frame in which a 1 s game-time wait ends; 0 = never within 120 frames
  };
  for (Case c : {Case{1, 60}, Case{2, 30}, Case{0, 0}}) {
    // Restarts the frame count, so each case counts from 0. Without it the second case would begin
    // at frame 120 and log real@180.
    engine::Time::reset();
    engine::Time::set_time_scale(c.scale);
    r->events.clear();
    r->start_routine(r->wait_game(1.0));
    r->start_routine(r->wait_real(1.0));
    h.frames(120);
    const std::string game = c.game_frame ? "game@" + std::to_string(c.game_frame) : "";
    EXPECT_EQ(std::count(r->events.begin(), r->events.end(), "real@60"), 1) << c.scale;
    // At scale 2 a frame is worth 1/30 s of game time, so 1 s is over in frame 30. At scale 0 just
    // the real-time entry may be there.
    if (c.game_frame) EXPECT_NE(std::find(r->events.begin(), r->events.end(), game), r->events.end()) << c.scale;
    else EXPECT_EQ(r->events.size(), 1u) << "a game-time wait must not end at time scale 0";
    r->stop_all_routines();
  }
  // The scale is set through a static call and the last case leaves it at 0, which would hold up
  // game-time waits in whatever runs next.
  engine::Time::set_time_scale(1);
}

TEST_F(Routines, NestedRoutineReturnsItsValueAndEndOfFrameFollows) {
  r->start_routine(r->parent());
  // One frame covers the whole chain: the child resumes and returns 21 * 2 = 42, the parent goes
  // on at once, and its end-of-frame wait is met before this frame is over.
  h.frame();
  ASSERT_EQ(r->events.size(), 2u);
  EXPECT_EQ(r->events[0], "child gave 42");
  EXPECT_EQ(r->events[1], "end of frame");
}

TEST_F(Routines, StopByHandleByNameAndWithTheObject) {
  auto id = r->start_routine(r->forever());
  h.frames(3);
  EXPECT_EQ(r->frames_seen, 4);  // once at start, then once a frame
  r->stop_routine(id);
  h.frames(3);
  EXPECT_EQ(r->frames_seen, 4);

  r->start_routine("named");
  EXPECT_EQ(r->events.back(), "named started");
  // The explicit string_view selects the stop by name, as opposed to the stop by handle used
  // above.
  r->stop_routine(std::string_view("named"));

  r->start_routine(r->forever());
  o->set_active(false);  // deactivating ends routines
  const int seen = r->frames_seen;
  h.frames(2);
  // Running on while active again tells an ended routine from a paused one, which would resume and
  // count here.
  o->set_active(true);
  h.frames(2);
  EXPECT_EQ(r->frames_seen, seen);

  r->start_routine(r->forever());
  engine::destroy(o);
  h.frames(2);  // the routine dies with the object, no crash under the sanitizers
}

TEST_F(Routines, AFailingRoutineIsReportedAndOthersGoOn) {
  // The name given here is what the log line shows as Runner.failing.
  r->start_routine(r->failing(), "failing");
  r->start_routine(r->forever());
  h.frames(2);
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Exception in Runner.failing on 'runner': routine broke"));
  // One count at the start and one in each of the two frames, so the throw did not cut the pass
  // short for the routine started after it.
  EXPECT_EQ(r->frames_seen, 3);
}

TEST_F(Routines, InvokeAndCancel) {
  r->invoke("Ping", 0.5f);
  r->invoke("Ping", 1.0f);
  h.frames(31);
  EXPECT_EQ(r->events, (std::vector<std::string>{"ping@30"}));
  // The call due at 0.5 s has run in frame 30. The one due at 1.0 s is still waiting after 31
  // frames, and the 60 frames that follow take it past its time without a second ping.
  r->cancel_invoke("Ping");
  h.frames(60);
  EXPECT_EQ(r->events.size(), 1u);
  r->invoke("Missing", 0.1f);
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Cannot invoke Runner.Missing"));
  r->invoke_repeating("Ping", 0, 0.25f);
  h.frames(60);
  EXPECT_EQ(r->events.size(), 6u);  // the first ping, then at 0, 0.25, 0.5, 0.75 and 1.0 s
}

}  // namespace

namespace {

// A predicate's captures live exactly as long as the wait (the named-awaiter form of until()).
struct Waiter : engine::Behaviour {
  std::shared_ptr<int> token = std::make_shared<int>(0);
  Routine<> wait_for_token() {
    // The suspended coroutine keeps t in its frame and the predicate holds a copy of its own, so
    // use_count tells from outside whether they are still alive.
    auto t = token;
    auto ready = engine::until([t] { return *t == 1; });
    co_await ready;
  }
};

TEST(RoutineWaits, UntilKeepsItsCapturesUntilTheRoutineEnds) {
  testing_support::Harness h{testing_support::fixture_content()};
  engine::register_type<Waiter>("Waiter");
  auto& w = SceneObject::create("w")->add_component<Waiter>();
  w.start_routine(w.wait_for_token());
  h.frames(2);
  EXPECT_GT(w.token.use_count(), 1);
  *w.token = 1;
  // The predicate now answers true, the routine runs to its end and both copies go with it,
  // leaving the member as the sole owner.
  h.frame();
  EXPECT_EQ(w.token.use_count(), 1);
}

}  // namespace

namespace {

struct Thrown {};  // not a std::exception

TEST_F(Routines, AWaitPredicateThatStopsRoutinesEndsThemSafely) {
  // The predicate stops every routine of its owner, its own among them, while the pass is on it.
  struct Case {
    const char* name;
    bool answer;
  };
  for (Case c : {Case{"true", true}, Case{"false", false}}) {
    SCOPED_TRACE(c.name);
    r->events.clear();
    const bool answer = c.answer;
    Runner* self = r;
    // A lambda's captures live in the lambda object, not in the coroutine it starts. waits must
    // therefore outlive the routine, which it does, as the frames run before the loop body ends.
    auto waits = [self, answer]() -> Routine<> {
      auto ready = engine::until([self, answer] {
        self->stop_all_routines();
        return answer;
      });
      co_await ready;
      self->events.push_back("resumed after being stopped");
    };
    r->start_routine(waits());
    // A second routine of the same owner, so that a running count of 0 shows that the stop reached
    // more than the waiting one.
    r->start_routine(r->forever());
    h.frames(3);
    // Holds for the true answer as well: once stopped, a routine is not resumed even if its wait
    // is met.
    EXPECT_TRUE(r->events.empty());
    EXPECT_EQ(engine::detail::scheduler().running_count(), 0u);
  }
}

TEST_F(Routines, AWaitPredicateThrowingAnythingIsReportedAndEndsItsRoutine) {
  auto throws = []() -> Routine<> {
    auto ready = engine::until([]() -> bool { throw Thrown{}; });
    co_await ready;
  };
  r->start_routine(throws());
  h.frames(2);
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "unknown exception"));
  EXPECT_EQ(engine::detail::scheduler().running_count(), 0u);
  // One more frame with the count still at 1 shows that the failed predicate is not asked again.
  h.frames(1);
  EXPECT_EQ(h.log().count(engine::log::Level::error, "unknown exception"), 1);
}

}  // namespace
