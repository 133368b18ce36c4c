/*
 * Checks what happens when an operation or hook registered with a guard throws: the error is
 * logged with its object and a place, passed to the exception report hook, and the rest of that
 * call is skipped, while a later call runs normally. A component with failing steps declares its
 * guards in reflect(), and a fixture loads it on an object named box and collects the reports.
 * Unguarded members are run as well, to show the engine's own report. Declarations that must be
 * refused are checked at compile time and in a child process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Harness.h"
#include "engine/app/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace {

using engine::log::Level;

// Every operation and hook counts its steps before and after the point where it may fail.
struct Guarded : engine::Behaviour {
  bool fail = true;
  int before = 0;
  int after = 0;

  // A failing call leaves before higher than after, so the two counters show that the call was
  // reached and that its rest was skipped.
  void step() {
    ++before;
    if (fail) throw std::runtime_error("no door");
    ++after;
  }
  void Door() { step(); }
  void Play() { step(); }
  void Count(int n) {
    // Together with step()'s own increment this adds n, so an argument of 3 that arrives intact
    // gives before = 3.
    before += n - 1;
    step();
  }
  void Loose() { step(); }

  // Off by default, so frames run in the operation tests do not throw from a hook although fail is
  // true.
  bool fail_in_start = false;
  bool fail_in_update = false;
  bool fail_in_late = false;
  void start() override {
    if (fail_in_start) step();
  }
  void update() override {
    if (fail_in_update) step();
  }
  void late_update() override {
    if (fail_in_late) step();
  }

  // guard_at names a fixed place for the report; plain guard leaves the place to be made from the
  // type and member, as in "Guarded : Play()". Loose and late_update have no guard, for
  // comparison.
  static void reflect(engine::TypeBuilder<Guarded>& t) {
    t.op("Door", &Guarded::Door, engine::guard_at("UnlockThisRoom"));
    t.op("Play", &Guarded::Play, engine::guard);
    t.op("Count", &Guarded::Count, engine::guard_at("function not set"));
    t.op("Shared", std::function<void(Guarded&)>([](Guarded& g) { g.step(); }), engine::guard);
    t.op("Loose", &Guarded::Loose);
    t.hook<engine::Hook::start>(engine::guard);
    t.hook<engine::Hook::update>(engine::guard_at("function not set"));
  }
};

// A hook guard needs the class to override the hook: declaring one for another is a build error.
template <class T, engine::Hook H>
concept CanGuardHook = requires(engine::TypeBuilder<T>& t) { t.template hook<H>(engine::guard); };
static_assert(CanGuardHook<Guarded, engine::Hook::start>);
static_assert(CanGuardHook<Guarded, engine::Hook::late_update>);
// A requires expression turns false only where the refusal is part of hook's declaration; an error
// inside its body would stop the build.
static_assert(!CanGuardHook<Guarded, engine::Hook::on_trigger_enter_2d>);
static_assert(!CanGuardHook<Guarded, engine::Hook::on_destroy>);

class RegisteredGuard : public ::testing::Test {
 protected:
  testing_support::Harness h{testing_support::fixture_content()};
  std::vector<std::pair<std::string, std::string>> reports;
  Guarded* g = nullptr;

  void SetUp() override {
    // The type is registered before loading the fixture that names it. g then points at a
    // component of the loaded object and does not own it.
    engine::register_type<Guarded>("Guarded");
    g = &h.load_fixture(R"([{"id": "box", "components": [{"type": "Guarded"}]}])")[0]->get<Guarded>();
    engine::set_exception_report_hook(
        [this](const std::string& m, const std::string& place) { reports.emplace_back(m, place); });
  }
  // The hook captures this fixture, so it must be cleared before the fixture is destroyed.
  void TearDown() override { engine::clear_exception_report_hook(); }
};

TEST_F(RegisteredGuard, AGuardedOperationLogsReportsSkipsTheRestAndTheNextCallRuns) {
  h.frame();  // started
  struct Case {
    const char* operation;
    engine::Value arg;
    const char* place;
  };
  const Case cases[] = {
      {"Door", {}, "UnlockThisRoom"},
      {"Play", {}, "Guarded : Play()"},
      {"Count", engine::Value{3}, "function not set"},
      {"Shared", {}, "Guarded : Shared()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    reports.clear();
    h.log().clear();
    g->fail = true;
    g->before = g->after = 0;
    // A message, a delayed call and a button all reach an operation through its registered call.
    EXPECT_EQ(g->object().send_message(c.operation, c.arg), 1);
    EXPECT_GT(g->before, 0);
    EXPECT_EQ(g->after, 0);
    EXPECT_EQ(h.log().count(Level::error), 1);
    EXPECT_TRUE(h.log().contains(Level::error, std::string("Exception in 'box' (Guarded) at ") + c.place + ": no door"));
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{{"no door", c.place}}));

    // The second call finishes, and reports and errors stay at the one each from the failing call.
    g->fail = false;
    g->object().send_message(c.operation, c.arg);
    EXPECT_EQ(g->after, 1);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(h.log().count(Level::error), 1);
  }
  ASSERT_TRUE(engine::find_type("Guarded")->operation("Door")->guard);
  EXPECT_EQ(engine::find_type("Guarded")->operation("Door")->guard->place, "UnlockThisRoom");
}

TEST_F(RegisteredGuard, AnUnguardedOperationEndsThroughTheEnginesReport) {
  h.frame();
  g->object().send_message("Loose");
  EXPECT_EQ(g->after, 0);
  EXPECT_TRUE(h.log().contains(Level::error, "Exception in Guarded.Loose on 'box': no door"));
  EXPECT_FALSE(h.log().contains("(Guarded) at"));
  // The engine catches and logs this failure without the report hook hearing of it.
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(engine::find_type("Guarded")->operation("Loose")->guard);
}

TEST_F(RegisteredGuard, HooksAreGuardedAsDeclaredAndTheOthersAsBefore) {
  g->fail_in_start = g->fail_in_update = g->fail_in_late = true;
  h.frame();
  EXPECT_TRUE(h.log().contains(Level::error, "Exception in 'box' (Guarded) at Guarded : Start(): no door"));
  EXPECT_TRUE(h.log().contains(Level::error, "Exception in 'box' (Guarded) at function not set: no door"));
  EXPECT_TRUE(h.log().contains(Level::error, "Exception in Guarded.late_update on 'box': no door"));
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{{"no door", "Guarded : Start()"},
                                                                       {"no door", "function not set"}}));
  // All three hooks ran once in the same frame, so a start that throws does not keep update and
  // late_update from being called.
  EXPECT_EQ(g->before, 3);
  EXPECT_EQ(g->after, 0);

  // The next frame calls the hooks again; a hook that no longer fails runs to its end.
  g->fail = false;
  reports.clear();
  h.frame();
  EXPECT_EQ(g->after, 2);  // update and late_update (start ran once)
  EXPECT_TRUE(reports.empty());
}

// The first guard has no place and the second does, so an empty place shows which one was kept.
struct TwiceGuarded : engine::Behaviour {
  void start() override {}
  static void reflect(engine::TypeBuilder<TwiceGuarded>& t) {
    t.hook<engine::Hook::start>(engine::guard);
    t.hook<engine::Hook::start>(engine::guard_at("UnlockThisRoom"));
  }
};

// Run in a child process: a registration problem would refuse every later start of this process.
TEST(RegisteredGuardDeathTest, ASecondGuardForOneHookIsRefusedAndStopsTheStart) {
  // Exit code 3 means the first guard was kept and the engine refused to start; 4 means either
  // check failed. The expected text is a pattern searched for in the child's error output, so the
  // console has to be on.
  EXPECT_EXIT(
      {
        engine::log::set_console(true);
        engine::register_type<TwiceGuarded>("TwiceGuarded");
        const engine::TypeInfo* t = engine::find_type("TwiceGuarded");
        const bool first_kept = t->hook_guards.size() == 1 && t->hook_guard("start")->guard.place.empty();
        engine::EngineOptions o;
        o.content = testing_support::fixture_content();
        o.data_dir = std::filesystem::temp_directory_path() / "playrooms-guard-death";
        o.headless = true;
        o.render = false;
        const bool started = engine::Engine::start(o);
        std::exit(first_kept && !started ? 3 : 4);
      },
      ::testing::ExitedWithCode(3),
      "Cannot start: Type \"TwiceGuarded\" declares a second guard for start; only the first is kept");
}

}  // namespace
