// Real windows on a private X server: a press at the drawn centre of a button reaches it at any
// window size and on every drawing path, after a resize and in full screen; a hidden or
// unfocused window rests; the window's place is kept for the next run.

#include <SDL.h>

#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>

#include "XGrab.h"
#include "Xvfb.h"
#include "engine/anim/AnimTypes.h"
#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's D-Bus connection is never freed; it is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace window_test {
namespace {

namespace fs = std::filesystem;

// The button: red, 200 x 120, centred at logical (1480, 240), well away from the frame's centre
// so that any scale or offset error misses it.
constexpr glm::vec2 button_centre{1480, 240};

struct Path {
  const char* name;
  bool window_surface;  // own rasteriser through the window surface (a desktop without a GPU)
  bool own_rasteriser;  // with SDL's renderer: the own rasteriser's frame, or SDL's drawing as on a GPU
};
constexpr Path paths[] = {{"window surface", true, true},
                          {"SDL renderer, own rasteriser", false, true},
                          {"SDL renderer, SDL drawing", false, false}};

struct Found {
  bool ok = false;
  glm::ivec2 centre{0, 0}, size{0, 0};
};

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_X_SERVER();
    std::random_device rd;
    dir = fs::temp_directory_path() / ("playrooms-window-" + std::to_string(rd()));
    fs::create_directories(dir / "content/scenes");
    std::ofstream(dir / "content/build.json") << R"({"scenes": [{"name": "pad", "file": "scenes/pad.json"}]})";
    std::ofstream(dir / "content/scenes/pad.json") << R"([
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]},
       "components": [{"type": "Camera", "background_color": [0.5, 0.5, 0.5]}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "world_camera": "@cam"}], "children": [
        {"id": "ok", "name": "ok", "transform": {"pos": [520, -300], "size": [200, 120]},
         "components": [{"type": "Image", "color": [1, 0, 0]}, {"type": "Button"}]}]}])";
    static const bool registered = [] {
      engine::ui::register_all();
      engine::register_anim_types();
      engine::register_audio_types();
      return true;
    }();
    (void)registered;
  }
  void TearDown() override {
    if (started) engine::Engine::stop();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

  // Opens the window on `path` and shows the button scene.
  void open(const Path& path, int w, int h, bool fullscreen = false) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    engine::EngineOptions eo;
    eo.content = dir / "content";
    eo.data_dir = dir / "data";
    eo.window_width = w;
    eo.window_height = h;
    eo.fullscreen = fullscreen;
    eo.window_surface_without_gpu = path.window_surface;
    eo.own_software_rasteriser = path.own_rasteriser;
    eo.remember_window = remember;
    eo.restore_window = restore;
    ASSERT_TRUE(engine::Engine::start(eo));
    started = true;
    ASSERT_NE(engine::Engine::renderer(), nullptr);
    ASSERT_TRUE(engine::SceneManager::load_now("pad"));
    clicks = 0;
    engine::SceneObject::find("ok")->get<engine::ui::Button>().on_click.add_listener([this] { ++clicks; });
    if (Xvfb::get().has_window_manager()) settle();  // it places the window in its own time
    else frames(6);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::World::get().frame(1.0 / 60.0);
      SDL_Delay(5);
    }
  }
  // Frames for a while, so that the window manager's changes arrive.
  static void settle() {
    for (int i = 0; i < 30; ++i) frames(1), SDL_Delay(10);
  }
  static SDL_Window* window() { return SDL_GetWindowFromID(engine::Engine::renderer()->window_id()); }

  // The red button as the X server shows the window (window pixels, y down).
  static Found find_button() {
    Found f;
    const Grab g = grab_window(window());
    int x0 = g.w, y0 = g.h, x1 = -1, y1 = -1;
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        const std::uint32_t p = g.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.w) + static_cast<std::size_t>(x)];
        const unsigned r = (p >> 16) & 0xff, gr = (p >> 8) & 0xff, b = p & 0xff;
        if (r > 200 && gr < 60 && b < 60) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
      }
    if (x1 < 0) return f;
    f.ok = true;
    f.centre = {(x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2};
    f.size = {x1 - x0 + 1, y1 - y0 + 1};
    return f;
  }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void push_mouse(Uint32 type, glm::ivec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window());
      e.motion.x = at.x;
      e.motion.y = at.y;
    } else {
      e.button.windowID = SDL_GetWindowID(window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = at.x;
      e.button.y = at.y;
    }
    push(e);
  }
  static void push_key(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = SDL_GetWindowID(window());
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      push(e);
      frames(1);
    }
  }
  static void push_window_event(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window());
    e.window.event = event;
    push(e);
  }

  // Presses and releases the drawn button's centre; expects one click at the button's centre.
  void press_the_drawn_button(const std::string& where) {
    SCOPED_TRACE(where);
    const Found f = find_button();
    int x = 0, y = 0;
    SDL_GetWindowPosition(window(), &x, &y);
    ASSERT_TRUE(f.ok) << "the button is not on screen (window at " << x << "," << y << ", "
                      << engine::Engine::renderer()->window_size().x << "x" << engine::Engine::renderer()->window_size().y << ")";
    const glm::ivec2 win = engine::Engine::renderer()->window_size();
    // The frame is fitted whole: the button keeps its share of the frame's height or width.
    const float scale = std::min(win.x / 1920.f, win.y / 1080.f);
    EXPECT_NEAR(f.size.x, 200 * scale, 2);
    EXPECT_NEAR(f.size.y, 120 * scale, 2);
    const int before = clicks;
    push_mouse(SDL_MOUSEMOTION, f.centre);
    push_mouse(SDL_MOUSEBUTTONDOWN, f.centre);
    frames(2);
    const glm::vec2 at = engine::Input::mouse_position();
    EXPECT_NEAR(at.x, button_centre.x, 1.5f / scale);
    EXPECT_NEAR(at.y, button_centre.y, 1.5f / scale);
    push_mouse(SDL_MOUSEBUTTONUP, f.centre);
    frames(2);
    EXPECT_EQ(clicks, before + 1);
    // A finger at the same place (SDL gives fingers as fractions of the window) clicks it too.
    const glm::vec2 n = glm::vec2(f.centre) / glm::vec2(win);
    push_finger(SDL_FINGERDOWN, n);
    frames(2);
    push_finger(SDL_FINGERUP, n);
    frames(2);
    EXPECT_EQ(clicks, before + 2);
  }
  static void push_finger(Uint32 type, glm::vec2 n) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 1;
    e.tfinger.x = n.x;
    e.tfinger.y = n.y;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(window());
    push(e);
  }

  fs::path dir;
  bool started = false;
  bool remember = false, restore = false;
  int clicks = 0;
};

struct SizeCase {
  int w, h;
};
constexpr SizeCase sizes[] = {{1280, 720}, {1600, 900}, {1000, 1000}, {800, 1280}, {1920, 1080}, {2520, 1080}};

TEST_F(Window, APressAtTheDrawnButtonReachesItAtEverySizeOnEveryPath) {
  for (const Path& path : paths)
    for (const SizeCase& s : sizes) {
      open(path, s.w, s.h);
      ASSERT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(s.w, s.h));
      press_the_drawn_button(std::string(path.name) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      engine::Engine::stop();
      started = false;
    }
}

TEST_F(Window, APressStillReachesTheButtonAfterResizesAndFullScreen) {
  REQUIRE_WINDOW_MANAGER();
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    open(path, 1280, 720);
    for (const SizeCase& s : {SizeCase{1000, 1000}, SizeCase{1700, 700}, SizeCase{700, 1100}}) {
      SDL_SetWindowSize(window(), s.w, s.h);
      settle();
      ASSERT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(s.w, s.h));
      press_the_drawn_button("resized to " + std::to_string(s.w) + "x" + std::to_string(s.h));
    }
    // The smallest window keeps the buttons pressable.
    SDL_SetWindowSize(window(), 200, 100);
    settle();
    EXPECT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(engine::min_window_width, engine::min_window_height));
    press_the_drawn_button("at the smallest size");

    // F11 switches full screen on and off (the window manager resizes the window for it).
    push_key(SDLK_F11);
    settle();
    EXPECT_TRUE(engine::Engine::renderer()->fullscreen());
    EXPECT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(2560, 1600));
    press_the_drawn_button("in full screen");
    push_key(SDLK_F11);
    settle();
    EXPECT_FALSE(engine::Engine::renderer()->fullscreen());
    EXPECT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(engine::min_window_width, engine::min_window_height));
    press_the_drawn_button("out of full screen");
    // Alt+Enter does the same.
    for (bool on : {true, false}) {
      SDL_SetModState(KMOD_LALT);
      push_key(SDLK_RETURN);
      SDL_SetModState(KMOD_NONE);
      settle();
      EXPECT_EQ(engine::Engine::renderer()->fullscreen(), on);
    }
    engine::Engine::stop();
    started = false;
  }
}

TEST_F(Window, AMinimisedOrUnfocusedWindowRestsAndGoesOnWhereItWas) {
  REQUIRE_WINDOW_MANAGER();
  open(paths[0], 1280, 720);
  settle();
  EXPECT_FALSE(engine::Engine::rest());  // seen and focused: frames run

  SDL_MinimizeWindow(window());
  settle();
  ASSERT_FALSE(engine::Engine::renderer()->window_visible());
  const engine::Renderer::Stats before = engine::Engine::renderer()->stats();
  const double game_time = engine::Time::time();
  push_mouse(SDL_MOUSEMOTION, {10, 10});  // wakes the wait at once; the rest goes on
  EXPECT_TRUE(engine::Engine::rest());
  EXPECT_EQ(engine::Engine::renderer()->stats().presents, before.presents);
  EXPECT_EQ(engine::Time::time(), game_time);
  SDL_RestoreWindow(window());
  settle();
  ASSERT_TRUE(engine::Engine::renderer()->window_visible());
  frames(1);
  EXPECT_FALSE(engine::Engine::rest());

  // Focus: the frame that hears of the loss runs (the game acts on it), then the game rests,
  // its sound held, until the focus comes back.
  push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(1);
  EXPECT_FALSE(engine::Input::has_focus());
  EXPECT_TRUE(engine::Audio::paused());
  push_mouse(SDL_MOUSEMOTION, {20, 20});
  const double paused_at = engine::Time::time();
  EXPECT_TRUE(engine::Engine::rest());
  EXPECT_EQ(engine::Time::time(), paused_at);
  push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(engine::Engine::rest());  // the focus event ends the rest
  frames(1);
  EXPECT_TRUE(engine::Input::has_focus());
  EXPECT_FALSE(engine::Audio::paused());
  EXPECT_FALSE(engine::Engine::rest());
  press_the_drawn_button("after the rest");
}

TEST_F(Window, TheWindowsPlaceAndFullScreenAreKeptForTheNextRun) {
  REQUIRE_WINDOW_MANAGER();
  remember = true;
  restore = true;
  open(paths[0], 1280, 720);
  SDL_SetWindowSize(window(), 1000, 700);
  SDL_SetWindowPosition(window(), 120, 80);
  settle();
  const glm::ivec2 pos = engine::Engine::renderer()->window_position();
  engine::Engine::stop();
  started = false;
  ASSERT_TRUE(fs::exists(dir / "data/window.json"));

  open(paths[0], 1280, 720);
  EXPECT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(1000, 700));
  EXPECT_EQ(engine::Engine::renderer()->window_position(), pos);
  push_key(SDLK_F11);
  settle();
  ASSERT_TRUE(engine::Engine::renderer()->fullscreen());
  engine::Engine::stop();
  started = false;

  open(paths[0], 1280, 720);
  EXPECT_TRUE(engine::Engine::renderer()->fullscreen());
  push_key(SDLK_F11);
  settle();
  EXPECT_FALSE(engine::Engine::renderer()->fullscreen());
  EXPECT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(1000, 700));  // the windowed size came back
  engine::Engine::stop();
  started = false;

  // A damaged file is refused with one line and the window opens at its asked-for size.
  for (const char* text : {"{", R"({"x": 0, "y": 0, "width": 1e9, "height": 700, "fullscreen": false})",
                           R"({"x": 0, "y": 0, "width": 900, "height": 700})", "[]"}) {
    SCOPED_TRACE(text);
    std::ofstream(dir / "data/window.json", std::ios::trunc) << text;
    engine::log::Capture log;
    open(paths[0], 1280, 720);
    EXPECT_EQ(engine::Engine::renderer()->window_size(), glm::ivec2(1280, 720));
    EXPECT_TRUE(log.contains(engine::log::Level::warning, "window.json is damaged"));
    engine::Engine::stop();
    started = false;
  }
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

// The game itself in a window: a damaged main menu ends the run after the splash with one line
// naming the file and exit 1, as headless runs do.
TEST_F(Window, AWindowedGameWhoseMainMenuIsDamagedEndsNamingTheFile) {
  fs::copy(GAME_CONTENT, dir / "game", fs::copy_options::recursive);
  std::ofstream(dir / "game/scenes/main_menu.json", std::ios::trunc) << "[{\"id\": ";
  const std::string cmd = "cd '" + dir.string() + "' && '" PLAYROOMS_EXE
                          "' --content game --data-dir data --window 1000x700 --seconds 30 --log log.txt >out.txt 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(dir / "log.txt");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("window 1000x700"), std::string::npos) << log.str();  // it was windowed
  EXPECT_NE(log.str().find("error Cannot start: the scene file scenes/main_menu.json cannot be loaded\n"),
            std::string::npos)
      << log.str();
}

}  // namespace
}  // namespace window_test
