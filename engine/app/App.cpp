#include "engine/app/App.h"

#include <string>

#include "engine/app/AppClock.h"
#include "engine/app/AppWindow.h"
#include "engine/app/Engine.h"
#include "engine/app/InputScript.h"
#include "engine/core/FieldOverrides.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

constexpr double lowest_frame_rate = 1, highest_frame_rate = 1000;

struct FrameRate {
  std::optional<double> per_second;
};

}  // namespace

template <>
struct FieldTraits<FrameRate> {
  static std::string kind() { return "frame rate"; }
  static bool read(const Json& j, FrameRate& v, LoadContext&, std::string& err) {
    if (!j.is_number() || j.get<double>() < lowest_frame_rate || j.get<double>() > highest_frame_rate) {
      err = "expected frames a second, 1 to 1000";
      return false;
    }
    v.per_second = j.get<double>();
    return true;
  }
};

namespace {

// {"display": {"frame_rate": N}} in the --config document; a bad value is logged once per document.
const Setting<FrameRate> configured_frame_rate{
    "display", "frame_rate", FrameRate{},
    BadValueLine{log::Level::error, "Config: display.frame_rate must be frames a second, 1 to 1000; the default pace is used"}};

enum class Rest { none, goes_on, ended };

// One rest step: none when the window is on screen and the game has the focus (or a focus loss
// does not rest it); otherwise a wait for events, then goes_on, or ended when an event or the
// window ends the rest.
Rest rest_step(AppWindow& window, Clock& clock, bool focus_rests) {
  // The focus as the game last heard of it: a focus loss rests only after a frame told it.
  const auto resting = [&] { return !window.visible() || (focus_rests && !Input::has_focus()); };
  if (!resting()) return Rest::none;
  const bool woken = window.wait_events(clock, clock.now() + App::rest_wait);
  if (window.visible()) window.present_again();
  return !woken && resting() ? Rest::goes_on : Rest::ended;
}

}  // namespace

App::App(AppOptions options, Clock& clock, AppWindow* window)
    : options_(std::move(options)), clock_(clock), window_(window) {}

double App::frame_rate() const {
  if (options_.frame_rate) return *options_.frame_rate;
  return configured_frame_rate.get().per_second.value_or(default_frame_rate);
}

bool App::quit_asked() const {
  return Engine::quit_requested() || (options_.quit_requested && options_.quit_requested());
}

// A run with a script or seconds ends when both are through; a headless one without either ends
// after headless_limit of play.
bool App::bounded_run_done() const {
  const InputScript* script = options_.script;
  if (script || options_.seconds) {
    const bool script_done = !script || script->done();
    const bool time_done = !options_.seconds || Time::time() >= *options_.seconds - 1e-9;
    return script_done && time_done;
  }
  return !window_ && Time::unscaled_time() > options_.headless_limit;
}

bool App::rest(AppWindow& window, Clock& clock) { return rest_step(window, clock, true) == Rest::goes_on; }

AppEnd App::run() {
  const double period = 1.0 / frame_rate();
  // Asked for, the rate caps every frame; otherwise presents that wait for vsync may pace the
  // loop up to twice the default rate (a present that does not wait must not spin the loop).
  const bool rate_asked = options_.frame_rate || configured_frame_rate.get().per_second;
  double last = clock_.now();
  int presents = window_ ? window_->presents() : 0;  // the first frame follows no present
  while (!quit_asked()) {
    if (window_) {
      window_->poll_events(clock_);
      // Minimised, hidden or in the background, the game waits on events and stays paused; the
      // frame clock restarts after a rest, so no long frame follows it. While a script plays, it
      // owns the focus: its focus loss is played through (its next steps run on game time, and
      // only it can give the focus back).
      const bool focus_rests = !options_.script || options_.script->done();
      bool rested = false;
      for (Rest r = rest_step(*window_, clock_, focus_rests); r != Rest::none;
           r = rest_step(*window_, clock_, focus_rests)) {
        ++rests_;
        rested = true;
        if (r == Rest::ended) break;
      }
      if (rested) last = clock_.now();
    }
    if (InputScript* script = options_.script) {
      script->before_frame();
      if (script->failed()) {
        log::errorf("Input script stopped at {}", script->error());
        return AppEnd::script_failed;
      }
    }
    double dt = period;
    if (window_) {
      // An unchanged frame is not presented, so vsync did not pace it either.
      const int now_presents = window_->presents();
      const bool paced = !rate_asked && window_->vsync() && now_presents != presents;
      presents = now_presents;
      const double shortest = paced ? period * 0.5 : period;
      if (clock_.now() - last < shortest) clock_.sleep_until(last + shortest);
      const double now = clock_.now();
      dt = now - last;
      last = now;
    }
    World::get().frame(dt);
    ++frames_;
    if (report_start_failure()) return AppEnd::start_failed;
    if (options_.script) options_.script->after_frame(Engine::renderer());
    if (bounded_run_done()) return AppEnd::finished;
  }
  return AppEnd::quit;
}

bool report_start_failure() {
  const std::optional<int> i = SceneManager::start_failure();
  if (!i) return false;
  log::errorf("Cannot start: the scene file {} cannot be loaded", Project::scenes()[static_cast<std::size_t>(*i)].file);
  return true;
}

}  // namespace engine
