// The main loop on a fake clock and a fake window: frames come at the asked rate with the right
// frame times, a stalled frame is not followed by a burst, a game in the background or a minimised
// window rests (no frame, nothing drawn, few wake-ups) and goes on where it was, and every way
// of ending gives its status.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "FakeWindow.h"
#include "Harness.h"
#include "engine/app/App.h"
#include "engine/app/AppClock.h"
#include "engine/app/Config.h"
#include "engine/app/Engine.h"
#include "engine/app/InputScript.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace loop_test {
namespace {

using engine::App;
using engine::AppEnd;
using engine::AppOptions;
using engine::InputEvent;

std::vector<std::string>& heard() {
  static std::vector<std::string> calls;
  return calls;
}

// Notes the focus and pause notices it hears.
class FocusProbe : public engine::Behaviour {
 public:
  static void reflect(engine::TypeBuilder<FocusProbe>&) {}
  void on_application_focus(bool focused) override { heard().push_back(focused ? "focus" : "no focus"); }
  void on_application_pause(bool paused) override { heard().push_back(paused ? "pause" : "no pause"); }
};

struct Frame {
  double clock_at;    // when it ran, on the fake clock
  double dt;          // its unscaled frame time
  double game_time;   // game time once it began
  int fixed_steps = 0;
};

class Loop : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::register_type<FocusProbe>("LoopFocusProbe");
    heard().clear();
    h.load_fixture(R"([{"id": "p", "components": [{"type": "LoopFocusProbe"}]}])");
    engine::World& w = engine::World::get();
    hooks.push_back(w.add_hook(engine::Phase::input, "test: frames", [this] {
      frames.push_back({clock.now(), engine::Time::unscaled_delta_time(), engine::Time::time()});
      if (on_frame) on_frame(static_cast<int>(frames.size()));
    }));
    hooks.push_back(w.add_hook(engine::Phase::fixed_step, "test: fixed steps", [this] {
      if (!frames.empty()) ++frames.back().fixed_steps;
    }));
    hooks.push_back(w.add_hook(engine::Phase::render, "test: drawing", [this] {
      ++drawn;
      if (presents_each_frame) ++window.presented;
    }));
  }
  void TearDown() override {
    for (int id : hooks) engine::World::get().remove_hook(id);
  }

  AppEnd run(AppOptions options, bool windowed = true) {
    App app(std::move(options), clock, windowed ? &window : nullptr);
    const AppEnd end = app.run();
    rests = app.rests();
    EXPECT_EQ(app.frames(), static_cast<long long>(frames.size()));
    return end;
  }
  // A fresh clock, window and record (several runs in one test).
  void start_over() {
    engine::Time::reset();
    engine::Input::reset();
    heard().clear();
    clock = engine::FakeClock{};
    window = FakeWindow{};
    frames.clear();
    drawn = 0;
    presents_each_frame = false;
  }
  // Frames that began inside (from, to) on the clock.
  int frames_between(double from, double to) const {
    int n = 0;
    for (const Frame& f : frames) n += f.clock_at > from && f.clock_at < to;
    return n;
  }

  testing_support::Harness h{testing_support::fixture_content()};
  engine::FakeClock clock;
  FakeWindow window;
  std::vector<Frame> frames;
  std::function<void(int frame)> on_frame;
  int drawn = 0;
  bool presents_each_frame = false;
  long long rests = 0;
  std::vector<int> hooks;
};

AppOptions for_seconds(double s, std::optional<double> rate = std::nullopt) {
  AppOptions o;
  o.seconds = s;
  o.frame_rate = rate;
  return o;
}

TEST_F(Loop, AWindowsFramesComeAtTheAskedRate) {
  struct Case {
    const char* name;
    std::optional<double> rate;
    bool vsync, presents;
    double period;  // between frames; the first comes one frame of the rate after the start
  };
  const Case cases[] = {
      {"30 asked", 30, false, true, 1.0 / 30},
      {"60 asked", 60, false, true, 1.0 / 60},
      {"144 asked", 144, false, true, 1.0 / 144},
      {"asked, with vsync", 30, true, true, 1.0 / 30},  // an asked rate caps vsync too
      {"none asked", std::nullopt, false, true, 1.0 / 60},
      // Presents that wait for the display may pace the loop up to twice the default rate, but
      // frames that were not presented (nothing changed) did not wait, so the loop paces them.
      {"none asked, vsync", std::nullopt, true, true, 1.0 / 120},
      {"none asked, vsync, nothing presented", std::nullopt, true, false, 1.0 / 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_over();
    window.vsync_on = c.vsync;
    presents_each_frame = c.presents;
    EXPECT_EQ(run(for_seconds(2, c.rate)), AppEnd::finished);
    // Nothing runs before the clock says so, the first frame included.
    const double first = 1.0 / c.rate.value_or(60);
    const auto expected = static_cast<std::size_t>(std::lround((2 - first) / c.period)) + 1;
    ASSERT_EQ(frames.size(), expected);
    EXPECT_EQ(drawn, static_cast<int>(expected));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_NEAR(frames[i].dt, i == 0 ? first : c.period, 1e-6) << "frame " << i;
      EXPECT_NEAR(frames[i].clock_at, first + static_cast<double>(i) * c.period, 1e-9) << "frame " << i;
    }
    EXPECT_NEAR(clock.now(), 2.0, 1e-9);
    EXPECT_NEAR(engine::Time::time(), 2.0, 1e-6);
    EXPECT_EQ(rests, 0);
  }
}

TEST_F(Loop, AStalledFrameIsFollowedByNoBurstAndGameTimeJumpsAtMostASecond) {
  on_frame = [this](int n) {
    if (n == 10) clock.advance(2.0);  // this frame's work takes two seconds
  };
  EXPECT_EQ(run(for_seconds(3, 60)), AppEnd::finished);
  ASSERT_GT(frames.size(), 11u);
  const Frame& after = frames[10];
  // The frame after the stall is given one second (the clock's clamp), and the fixed steps it
  // owes are cut to their cap instead of running two seconds of physics at once.
  EXPECT_NEAR(after.dt, 1.0, 1e-6);
  EXPECT_NEAR(after.game_time - frames[9].game_time, 1.0, 1e-6);
  EXPECT_EQ(after.fixed_steps, 4);
  // Then the loop goes on at its pace: no frame comes early to catch up, and no frame runs
  // more fixed steps than a frame's worth.
  for (std::size_t i = 11; i < frames.size(); ++i) {
    EXPECT_NEAR(frames[i].dt, 1.0 / 60, 1e-6) << "frame " << i;
    EXPECT_LE(frames[i].fixed_steps, 2) << "frame " << i;
  }
  EXPECT_EQ(frames_between(after.clock_at - 1e-9, after.clock_at + 1.0 - 1e-6), 60);
  // 10 frames, the stalled one's second, then 110 frames fill the three seconds of game time.
  EXPECT_EQ(frames.size(), 121u);
  EXPECT_NEAR(clock.now(), 10.0 / 60 + 2.0 + 110.0 / 60, 1e-9);
}

TEST_F(Loop, AGameThatLosesTheFocusRestsUntilItComesBack) {
  window.event_at(1.005, InputEvent::focus(false));
  window.event_at(11.005, InputEvent::focus(true));
  std::vector<bool> sound_paused;
  std::vector<double> game_time_at_wait;
  window.on_wait = [&] {
    sound_paused.push_back(engine::Audio::paused());
    game_time_at_wait.push_back(engine::Time::time());
  };
  EXPECT_EQ(run(for_seconds(3)), AppEnd::finished);

  // Each hook heard once; the frame that heard of the loss ran (the game acts on it), then none
  // until the focus came back.
  EXPECT_EQ(heard(), (std::vector<std::string>{"no focus", "focus"}));
  ASSERT_EQ(frames.size(), 180u);
  EXPECT_EQ(drawn, 180);
  EXPECT_EQ(frames_between(62.0 / 60 + 1e-6, 11.005), 0);
  EXPECT_NEAR(frames[61].clock_at, 62.0 / 60, 1e-9);  // the frame that heard of the loss
  // Ten seconds in the background: one wake-up each half second, and the one that brought the focus.
  EXPECT_EQ(rests, 20);
  EXPECT_EQ(window.waits, 20);
  for (std::size_t i = 0; i < sound_paused.size(); ++i) {
    EXPECT_TRUE(sound_paused[i]) << "wait " << i;
    EXPECT_DOUBLE_EQ(game_time_at_wait[i], game_time_at_wait.front()) << "wait " << i;
  }
  // The first frame after the rest is an ordinary one: the rest is not counted as play.
  EXPECT_NEAR(frames[62].clock_at, 11.005 + 1.0 / 60, 1e-9);
  EXPECT_NEAR(frames[62].dt, 1.0 / 60, 1e-6);
  EXPECT_FALSE(engine::Audio::paused());
  EXPECT_TRUE(engine::Input::has_focus());
}

TEST_F(Loop, AMinimisedWindowDrawsNothingUntilItIsRestored) {
  window.hide_at(1.005);
  window.show_at(6.005);
  EXPECT_EQ(run(for_seconds(3)), AppEnd::finished);
  EXPECT_EQ(frames_between(61.0 / 60 + 1e-6, 6.005), 0);
  ASSERT_EQ(frames.size(), 180u);
  EXPECT_EQ(drawn, 180);
  // Hidden, it is never asked to show its frame; the wait that finds it shown again shows it once.
  EXPECT_EQ(window.presented_again, 1);
  EXPECT_EQ(rests, 10);
  EXPECT_NEAR(frames[61].clock_at, 6.005 + 1.0 / 60, 1e-9);
  EXPECT_NEAR(frames[61].dt, 1.0 / 60, 1e-6);
  // Being hidden is not a focus change: no notice reaches the behaviours.
  EXPECT_TRUE(heard().empty());
}

TEST_F(Loop, EachWayOfEndingGivesItsStatus) {
  {
    SCOPED_TRACE("the window is closed while the game plays");
    window.event_at(2.005, InputEvent::quit());
    EXPECT_EQ(run(AppOptions{}), AppEnd::quit);
    // The frame that heard of it is the last.
    EXPECT_EQ(frames.size(), 122u);
  }
  {
    SCOPED_TRACE("the window is closed while the game rests");
    start_over();
    window.event_at(1.005, InputEvent::focus(false));
    window.event_at(3.2, InputEvent::quit());
    EXPECT_EQ(run(AppOptions{}), AppEnd::quit);
    EXPECT_NEAR(clock.now(), 3.2 + 1.0 / 60, 1e-9);
    ASSERT_FALSE(frames.empty());
    EXPECT_NEAR(frames.back().clock_at, 3.2 + 1.0 / 60, 1e-9);
  }
  {
    SCOPED_TRACE("the game asks to leave");
    start_over();
    AppOptions o;
    o.quit_requested = [this] { return frames.size() >= 30; };
    EXPECT_EQ(run(std::move(o)), AppEnd::quit);
    EXPECT_EQ(frames.size(), 30u);
  }
  {
    SCOPED_TRACE("a script and seconds, both through; the script's focus loss does not rest the game");
    start_over();
    std::string error;
    auto script = engine::InputScript::parse(R"([{"wait": 1.5}, {"focus": false}, {"focus": true}])", error);
    ASSERT_TRUE(script) << error;
    AppOptions o = for_seconds(1);
    o.script = &*script;
    EXPECT_EQ(run(std::move(o)), AppEnd::finished);
    EXPECT_TRUE(script->done());
    EXPECT_GE(engine::Time::time(), 1.5);
    EXPECT_EQ(heard(), (std::vector<std::string>{"no focus", "focus"}));
    EXPECT_EQ(rests, 0);
  }
  {
    SCOPED_TRACE("a script that fails");
    start_over();
    std::string error;
    auto script = engine::InputScript::parse(R"([{"wait": 0.1}, {"tap": "NoSuchObject"}])", error);
    ASSERT_TRUE(script) << error;
    AppOptions o;
    o.script = &*script;
    EXPECT_EQ(run(std::move(o)), AppEnd::script_failed);
    EXPECT_EQ(h.log().count(engine::log::Level::error, "Input script stopped at step 2"), 1);
  }
  {
    SCOPED_TRACE("the engine is asked to quit (last: the request holds for the rest of this runtime)");
    start_over();
    on_frame = [](int n) {
      if (n == 10) engine::Engine::request_quit();
    };
    EXPECT_EQ(run(for_seconds(5)), AppEnd::quit);
    EXPECT_EQ(frames.size(), 10u);
  }
}

TEST_F(Loop, HeadlessRunsStepTheFixedFrameAndNeverWait) {
  for (const double rate : {60.0, 144.0}) {
    SCOPED_TRACE(rate);
    start_over();
    on_frame = [this](int n) {
      if (n == 5) clock.advance(2.0);  // a slow machine changes nothing
    };
    EXPECT_EQ(run(for_seconds(1, rate), false), AppEnd::finished);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(rate));
    for (const Frame& f : frames) EXPECT_EQ(f.dt, static_cast<float>(1.0 / rate));
    EXPECT_EQ(clock.sleeps(), 0);
    EXPECT_EQ(rests, 0);
  }
  // Without a script or seconds, a headless run stops after its limit of play.
  start_over();
  on_frame = nullptr;
  AppOptions o;
  o.headless_limit = 2.01;
  EXPECT_EQ(run(std::move(o), false), AppEnd::finished);
  EXPECT_EQ(frames.size(), 121u);
}

TEST_F(Loop, TheFrameRateCanBeConfigured) {
  const engine::FakeClock unused;
  struct Case {
    const char* config;
    std::optional<double> asked;
    double rate;
    int errors;
  };
  const Case cases[] = {
      {R"({})", std::nullopt, 60, 0},
      {R"({"display": {"frame_rate": 30}})", std::nullopt, 30, 0},
      {R"({"display": {"frame_rate": 30}})", 144, 144, 0},  // the command line wins
      {R"({"display": {"frame_rate": 0}})", std::nullopt, 60, 1},
      {R"({"display": {"frame_rate": "fast"}})", std::nullopt, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    h.log().clear();
    engine::Config::set(nlohmann::json::parse(c.config));
    AppOptions o;
    o.frame_rate = c.asked;
    App app(std::move(o), clock, &window);
    EXPECT_EQ(app.frame_rate(), c.rate);
    EXPECT_EQ(app.frame_rate(), c.rate);  // a refused value is told once
    EXPECT_EQ(h.log().count(engine::log::Level::error, "display.frame_rate"), c.errors);
  }
  // Paced by the configured rate.
  start_over();
  engine::Config::set(nlohmann::json::parse(R"({"display": {"frame_rate": 30}})"));
  EXPECT_EQ(run(for_seconds(1)), AppEnd::finished);
  EXPECT_EQ(frames.size(), 30u);
  engine::Config::set(nlohmann::json::object());
}

}  // namespace
}  // namespace loop_test
