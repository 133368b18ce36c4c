// playrooms: the game's executable.
//
// Exit codes: 0 a run that ended as asked; 1 content that cannot be played, a window that cannot
// open, a data folder another running game holds or a screenshot that could not be written;
// 2 a bad command line or input script.

#include <cstdio>  // first: it tells whether this is glibc
#include <filesystem>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Options.h"
#include "Types.h"
#include "app/Version.h"
#include "app/Icon.h"
#include "app/overlay/ServiceOverlay.h"
#include "engine/app/Config.h"
#include "services/DesktopShareSheet.h"
#include "services/Runtime.h"
#include "engine/app/App.h"
#include "engine/app/AppClock.h"
#include "engine/app/ContentCheck.h"
#include "engine/app/ContentDefaults.h"
#include "engine/app/Engine.h"
#include "engine/app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitised builds: the D-Bus connection SDL opens for a window is never freed, by design of
// libdbus; it is not a leak of ours and must not turn every windowed run's exit code into 1.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {

int run_check() {
  engine::CheckOptions options;
  options.must_be_placed = behaviours_to_place();
  const engine::CheckReport r = engine::check_content(options);
  for (const auto& p : r.problems) std::printf("%s\n", p.c_str());
  // Reported but not failed while build.json says "report".
  if (!r.unplaced_fail)
    for (const auto& u : r.unplaced) std::printf("note: %s\n", u.c_str());
  std::printf("checked %d scenes and %d templates: %zu problem%s\n", r.scenes, r.templates, r.problems.size(),
              r.problems.size() == 1 ? "" : "s");
  return r.problems.empty() ? 0 : 1;
}

bool write_screenshot(const std::filesystem::path& file) {
  engine::Renderer* r = engine::Engine::renderer();
  if (!r) {
    engine::log::errorf("No frame was drawn, so no screenshot is written to {}", file.string());
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!r->write_png(file)) {
    engine::log::errorf("The screenshot could not be written to {}", file.string());
    return false;
  }
  engine::log::infof("Screenshot written to {}", file.string());
  return true;
}

// The --log file's first lines for this run: what was built and where it plays from.
void write_log_banner(const engine::EngineOptions& eo) {
  const engine::Renderer* r = engine::Engine::renderer();
  engine::log::write_banner("playrooms " PLAYROOMS_VERSION " (" PLAYROOMS_GIT_DESCRIBE ")",
                            {{"build type", PLAYROOMS_BUILD_TYPE},
                             {"data folder", engine::Engine::data_dir().string()},
                             {"content folder", eo.content.string()},
                             {"renderer", r ? std::string(r->path()) : std::string("none")}});
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures are made in bands on several threads, each band a few hundred KB. Left to itself
  // glibc raises its mmap threshold after the first such buffer is freed, and later ones stay in
  // each thread's heap once freed: several MB held after a scene's first frame. A fixed threshold
  // gives every large buffer back when it is freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Everything the engine, the services and the game hold lives in this runtime.
  engine::Runtime runtime;
  std::string error;
  auto parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "playrooms: %s\n%s", error.c_str(), usage());
    return 2;
  }
  const Options& o = *parsed;
  if (o.help) {
    std::printf("%s", usage());
    return 0;
  }
  if (o.version) {
    std::printf("playrooms %s (%s)\n", PLAYROOMS_VERSION, PLAYROOMS_GIT_DESCRIBE);
    return 0;
  }
  engine::log::set_level(engine::log::parse_level(o.log_level).value_or(engine::log::Level::info));
  if (o.log) engine::log::set_file(*o.log);
  // Settings asked for on the command line are never silently dropped: a bad file ends the run.
  if (o.config && !engine::Config::load(*o.config)) return 2;
  // A headless run is a function of its inputs: its wall clock starts at a fixed moment unless the
  // configuration names one (the dates the game stores and logs then repeat from run to run).
  if ((o.headless || o.check) && engine::Config::section("clock").empty()) {
    nlohmann::json doc = engine::Config::get().is_object() ? engine::Config::get() : nlohmann::json::object();
    doc["clock"] = {{"start", "2024-01-01 09:00:00"}};
    engine::Config::set(std::move(doc));
  }
  // A windowed game also puts shared pictures where a parent finds them; headless runs (tests,
  // scripts) leave the user's folders alone unless the configuration names one.
  if (!o.headless && !o.check && !engine::Config::get().contains("pictures_dir"))
    if (const auto pictures = services::user_pictures_dir()) {
      nlohmann::json doc = engine::Config::get();
      doc["pictures_dir"] = (*pictures / "Playrooms").string();
      engine::Config::set(std::move(doc));
    }

  std::optional<engine::InputScript> script;
  if (o.script && !o.check) {
    script = engine::InputScript::load(*o.script, error);
    if (!script) {
      engine::log::errorf("Input script rejected: {}", error);
      return 2;
    }
  }

  register_types();
  if (o.dump_defaults) {
    std::printf("%s\n", engine::content_defaults().dump(1).c_str());
    return 0;
  }
  engine::EngineOptions eo;
  eo.content = o.content ? *o.content : default_content_dir(argv[0]);
  eo.headless = o.headless || o.check;
  eo.render = !o.check;
  eo.window_width = o.window_w;
  eo.window_height = o.window_h;
  eo.fullscreen = o.fullscreen;
  // A plain windowed start opens where the last one ended; a size or full screen asked for wins.
  eo.restore_window = !o.window_set && !o.fullscreen;
  eo.remember_window = true;
  eo.window_icon_svg = playrooms_icon_svg;
  eo.seed = o.seed;
  if (o.data_dir) eo.data_dir = *o.data_dir;
  const bool content_ok = engine::Engine::start(eo);
  if (engine::Engine::data_dir_in_use()) {
    engine::Engine::stop();
    return 1;
  }
  write_log_banner(eo);
  if (o.check) {
    const int rc = content_ok ? run_check() : 1;
    engine::Engine::stop();
    return rc;
  }
  if (!eo.headless && !engine::Engine::renderer()) {
    engine::log::error("No window could be opened; run with --headless to play without one");
    engine::Engine::stop();
    return 1;
  }
  if (!content_ok || engine::Project::scenes().empty()) {
    engine::log::errorf("No playable content in {}", eo.content.string());
    engine::Engine::stop();
    return 1;
  }
  if (o.scene && !engine::Project::scene_index(*o.scene)) {
    std::string names;
    for (const auto& s : engine::Project::scenes()) names += (names.empty() ? "" : ", ") + s.name;
    engine::log::errorf("There is no scene \"{}\"; the scenes are: {}", *o.scene, names);
    engine::Engine::stop();
    return 2;
  }
  services::start(engine::Config::get(), engine::Engine::data_dir());
  // The test ads, banners and toasts of the services are drawn above every scene.
  if (services::running()) overlay::install_service_overlay();

  // Persistent objects of the first scene are created first, then the asked-for scene.
  if (!engine::SceneManager::load_now(engine::Project::scenes().front().name)) {
    engine::report_start_failure();
    engine::Engine::stop();
    services::stop();
    return 1;
  }
  if (o.scene && *o.scene != engine::Project::scenes().front().name) engine::SceneManager::load_scene(*o.scene);
  // The first frame's pictures are made on a worker while that frame's updates run.
  if (engine::Renderer* r = engine::Engine::renderer()) engine::ui::prefetch_scene(*r);

  // A run with a script or --seconds ends when both are through; otherwise it plays until closed
  // (a headless run stops after an hour of play).
  engine::AppOptions ao;
  ao.frame_rate = o.frame_rate;
  ao.script = script ? &*script : nullptr;
  ao.seconds = o.seconds;
  ao.quit_requested = [] { return services::current().quit_requested(); };
  engine::SteadyClock clock;
  engine::App app(std::move(ao), clock, eo.headless ? nullptr : engine::Engine::window());
  int rc = 0;
  switch (app.run()) {
    case engine::AppEnd::quit:
    case engine::AppEnd::finished: break;
    case engine::AppEnd::script_failed: rc = 2; break;
    case engine::AppEnd::start_failed: rc = 1; break;
  }
  if (script && script->screenshot_failures() > 0 && rc == 0) rc = 1;
  if (o.screenshot && !write_screenshot(*o.screenshot) && rc == 0) rc = 1;
  engine::Engine::stop();
  services::stop();
  return rc;
}
