#include "engine/app/Engine.h"

#include <SDL.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/ScreenSpace.h"

#include <SDL2/SDL_filesystem.h>

#include <string>

#include "engine/app/App.h"
#include "engine/app/AppClock.h"
#include "engine/app/AppSdlWindow.h"
#include "engine/app/WindowPlace.h"
#include "engine/core/Log.h"
#include "engine/media/VideoPlayer.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/store/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

// Mouse and touch go through the renderer's one window-to-frame mapping, whatever the path.
SdlInputMapping window_mapping(const Renderer& r) {
  SdlInputMapping m;
  m.mouse_to_logical = [&r](glm::vec2 p) { return r.window_to_logical(p); };
  m.touch_to_logical = [&r](glm::vec2 n) { return r.window_to_logical(n * glm::vec2(r.window_size())); };
  return m;
}

// Everything the engine keeps between calls. It refers to itself, so it stays where it is made.
struct EngineState {
  std::filesystem::path data;
  Renderer renderer;
  const SdlInputMapping mapping = window_mapping(renderer);
  AppSdlWindow window{renderer, mapping};
  bool started_renderer = false;
  bool windowed = false;  // SDL events are polled only when there is a window
  bool quit = false;
  bool data_in_use = false;
  bool remember_window = false;
  std::optional<WindowPlace> stored_place;  // as window.json held it at start
  WindowPlace place;                        // as the window is now (its windowed size and place)
  bool hooks_installed = false;             // the world has the frame hooks
  bool sound_focused = true;                // the focus as the sound last heard of it
  std::string shown_scene;                  // the scene whose pictures were last asked for
};

// One per runtime, like the world whose frame it wires.
const PerRuntime<EngineState> state;
EngineState& engine_state() { return *state; }

std::filesystem::path default_data_dir() {
  if (char* pref = SDL_GetPrefPath("Playrooms", "Playrooms")) {
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
  }
  return std::filesystem::current_path() / "playrooms-data";
}

// F11 and Alt+Enter switch full screen; the window's windowed place is noted for the next run.
void window_keys_and_place() {
  EngineState& s = engine_state();
  Renderer& r = s.renderer;
  const bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
  if (Input::get_key_down("f11") || (alt && (Input::get_key_down("return") || Input::get_key_down("keypad enter"))))
    r.set_fullscreen(!r.fullscreen());
  s.place.fullscreen = r.fullscreen();
  const Uint32 flags = SDL_GetWindowFlags(SDL_GetWindowFromID(r.window_id()));
  if (!s.place.fullscreen && r.window_visible() && (flags & SDL_WINDOW_MAXIMIZED) == 0) {
    const glm::ivec2 pos = r.window_position(), size = r.window_size();
    s.place.x = pos.x;
    s.place.y = pos.y;
    s.place.width = size.x;
    s.place.height = size.y;
  }
}

}  // namespace

void Engine::install_frame_hooks() {
  EngineState& s = engine_state();
  if (s.hooks_installed) return;
  s.hooks_installed = true;
  install_anim_hooks();
  install_audio_hooks();
  Physics2D::install();
  // Presses that no UI element takes go to the colliders under the pointer, topmost drawn first.
  Input::set_world_pointer_handler([](PointerPhase phase, glm::vec2 world) {
    switch (phase) {
      case PointerPhase::down: Physics2D::pointer_down(world); break;
      case PointerPhase::drag: Physics2D::pointer_drag(world); break;
      case PointerPhase::up: Physics2D::pointer_up(world); break;
    }
  });
  // What a press on the world reaches: the colliders holding the point, topmost drawn first, then
  // those a short ray outward from the world's origin meets (an object at the finger's edge).
  ui::EventSystem::set_world_hits([](glm::vec2 world) {
    constexpr float press_reach = 0.5f;  // world units
    std::vector<SceneObject*> out;
    for (const auto& h : Physics2D::raycast_all(world, world, press_reach)) out.push_back(h.object.get());
    return out;
  });
  Physics2D::set_draw_order([](const SceneObject& a, const SceneObject& b) { return ui::drawn_above(a, b); });
  ui::set_world_centre_source([](const SceneObject& o) -> std::optional<glm::vec2> {
    if (auto* c = o.get_component<Collider2D>(); c && c->enabled()) return c->bounds().center();
    return std::nullopt;
  });
  World& w = World::get();
  w.add_hook(Phase::input, "input", [] {
    EngineState& s = engine_state();
    if (s.windowed) pump_sdl_events(s.mapping);
    Input::process_events();
    if (s.windowed) window_keys_and_place();
    // Sound pauses while the game is in the background.
    if (Input::has_focus() != s.sound_focused) {
      s.sound_focused = Input::has_focus();
      Audio::set_paused(!s.sound_focused);
    }
  });
  w.add_hook(Phase::input, "ui events", [] {
    ui::prepare_frame();
    ui::EventSystem::process();
  });
  w.add_hook(Phase::late, "ui layout", [] { ui::prepare_frame(); });
  w.add_hook(Phase::render, "render", [] {
    if (Renderer* r = ui::renderer()) ui::render_frame(*r);
  });
  // A room waiting behind its loading screen has its pictures made meanwhile (not when frames
  // are only drawn on capture: then nothing would use them).
  w.add_hook(Phase::render, "warm the next scene", [] {
    if (Renderer* r = ui::renderer(); r && !r->draws_on_demand()) ui::warm_held_scene(*r);
  });
  // A new scene's pictures are made on a worker while its first frame updates, and those of the
  // scene before it go first (they would otherwise wait for the game's next unload_unused_assets).
  w.add_hook(Phase::end_of_frame, "scenes", [] {
    std::string& shown = engine_state().shown_scene;
    SceneManager::process();
    if (SceneManager::active_scene_name() == shown) return;
    const bool change = !shown.empty();  // the first scene's pictures are asked for at start-up
    shown = SceneManager::active_scene_name();
    if (Renderer* r = ui::renderer(); r && change) ui::change_scene_pictures(*r);
  });
  w.add_hook(Phase::frame_end, "settings", [] { Settings::commit(); });
  SceneManager::add_asset_release([] {
    if (Renderer* r = ui::renderer()) r->release_unused();
  });
}

bool Engine::start(const EngineOptions& options) {
  EngineState& s = engine_state();
  if (options.seed) Random::seed(*options.seed);
  const bool project_ok = Project::load(options.content);
  s.data = options.data_dir.empty() ? default_data_dir() : options.data_dir;
  // A content check (no renderer) only reads: it may run beside a game.
  s.data_in_use = options.render && !lock_data_dir(s.data);
  if (s.data_in_use) {
    log::errorf("Playrooms is already running with the data folder {}: this start ends", s.data.string());
    return false;
  }
  if (!Settings::open(s.data))
    log::errorf("Stored settings cannot be kept in {}: this run keeps them in memory only", s.data.string());
  Input::reset();
  ui::EventSystem::reset();
  SceneManager::set_background_reads(!options.headless);
  s.quit = false;
  s.windowed = false;
  ui::set_renderer(nullptr);
  if (options.render) {
    RendererOptions ro;
    ro.headless = options.headless;
    ro.width = options.window_width;
    ro.height = options.window_height;
    ro.fullscreen = options.fullscreen;
    ro.headless_window_size = options.offscreen_window;
    ro.icon_svg = options.window_icon_svg;
    ro.window_surface_without_gpu = options.window_surface_without_gpu;
    ro.own_software_rasteriser = options.own_software_rasteriser;
    s.remember_window = !options.headless && options.remember_window;
    s.stored_place = options.headless ? std::nullopt : load_window_place(s.data);
    if (!options.headless && options.restore_window && s.stored_place) {
      ro.width = s.stored_place->width;
      ro.height = s.stored_place->height;
      ro.position = glm::ivec2(s.stored_place->x, s.stored_place->y);
      ro.fullscreen = s.stored_place->fullscreen;
    }
    // Nobody looks at a headless run's frames except through a capture: record them, and
    // rasterise only the ones that are captured.
    ro.draw_on_demand = options.headless && !options.draw_every_frame;
    if (s.renderer.init(ro)) {
      ui::set_renderer(&s.renderer);
      s.windowed = !options.headless;
      s.started_renderer = true;
      s.place = {s.renderer.window_position().x, s.renderer.window_position().y, ro.width, ro.height, ro.fullscreen};
    } else {
      log::error("The renderer could not start: nothing will be drawn");
    }
  }
  Audio::init(options.headless);
  // Windowed play decodes videos ahead on worker threads; headless runs decode in step with the clock.
  VideoPlayer::set_background_decoding(!options.headless);
  install_frame_hooks();
  for (const std::string& problem : registration_problems()) log::errorf("Cannot start: {}", problem);
  return project_ok && registration_problems().empty();
}

void Engine::stop() {
  EngineState& s = engine_state();
  if (s.windowed && s.remember_window && s.place != s.stored_place) save_window_place(s.data, s.place);
  s.remember_window = false;
  World::get().clear();
  tween::clear_all();
  Audio::shutdown();
  SceneLoader::clear_prefabs();
  SceneManager::reset();
  Settings::close();
  ui::set_renderer(nullptr);
  if (s.started_renderer) s.renderer.shutdown();
  s.started_renderer = false;
  s.windowed = false;
  Input::reset();
  ui::EventSystem::reset();
  release_data_lock();
}

bool Engine::data_dir_in_use() { return engine_state().data_in_use; }

bool Engine::rest() {
  AppWindow* w = window();
  if (!w) return false;
  SteadyClock clock;
  return App::rest(*w, clock);
}

AppWindow* Engine::window() {
  EngineState& s = engine_state();
  return s.windowed && s.renderer.ready() ? &s.window : nullptr;
}

const std::filesystem::path& Engine::data_dir() { return engine_state().data; }

Renderer* Engine::renderer() {
  EngineState& s = engine_state();
  return s.started_renderer && s.renderer.ready() ? &s.renderer : nullptr;
}

void Engine::request_quit() { engine_state().quit = true; }
bool Engine::quit_requested() { return engine_state().quit || Input::quit_requested(); }

}  // namespace engine
