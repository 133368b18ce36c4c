#pragma once
// The main loop: runs frames of the world until a quit or the end of what was asked for.
//
// Headless (no window): every frame steps the fixed frame time and nothing waits, so a run is a
// function of its inputs. With a window: frames are paced on the clock (at most the asked frame
// rate; without one, 60 a second, or the display's refresh when vsync presents the frames), and
// while the window is minimised or hidden, or the game has heard that it lost the focus, the game
// rests: no frame runs and nothing is drawn; it waits on the window's events, at most rest_wait
// at a time, until a focus, pause or quit event or the window showing again ends the rest.
// While an input script has steps left it owns the focus: its focus loss is played through.

#include <functional>
#include <optional>

namespace engine {

class AppWindow;
class Clock;
class InputScript;

// Why run() returned.
enum class AppEnd {
  quit,           // a quit was asked for (window closed, Engine::request_quit, quit_requested)
  finished,       // the script and the seconds asked for are through (or an hour of headless play)
  script_failed,  // the input script stopped at a step (logged)
  start_failed,   // a scene could not be loaded before anything was played (logged)
};

struct AppOptions {
  // Frames a second asked for (1 to 1000). Unset: the --config document's
  // {"display": {"frame_rate": N}}, else 60 (with a window, vsync may run faster).
  std::optional<double> frame_rate;
  InputScript* script = nullptr;      // played before and after each frame; outlives the App
  std::optional<double> seconds;      // run until this much game time has passed
  double headless_limit = 3600;       // an unbounded headless run stops after this much play (s)
  std::function<bool()> quit_requested;  // another source of a quit (the services' quit)
};

class App {
 public:
  static constexpr double rest_wait = 0.5;       // longest wait of a rest for events, seconds
  static constexpr double default_frame_rate = 60;

  // `clock` and `window` outlive the App; a null window runs headless.
  App(AppOptions options, Clock& clock, AppWindow* window);

  // Runs frames until a quit, the end of the script and the seconds, a failed script step or a
  // scene that cannot start. Without a script or seconds a windowed run plays until it is closed.
  AppEnd run();

  // One rest step of a window: false at once when the window is on screen and the game has the
  // focus. Otherwise waits up to rest_wait for events (they go to Input's queue), shows the last
  // frame again where the window is on screen, and returns true unless a focus, pause or quit
  // event came or the window no longer rests (the next frame then hears of it).
  static bool rest(AppWindow& window, Clock& clock);

  // The frame rate in force: the asked one, the configured one, else default_frame_rate.
  double frame_rate() const;
  // Frames run and rest steps taken by run() so far.
  long long frames() const { return frames_; }
  long long rests() const { return rests_; }

 private:
  bool quit_asked() const;
  bool bounded_run_done() const;

  AppOptions options_;
  Clock& clock_;
  AppWindow* window_;
  long long frames_ = 0;
  long long rests_ = 0;
};

// When a scene failed to load before anything could be played: one error line naming its file,
// and true.
bool report_start_failure();

}  // namespace engine
