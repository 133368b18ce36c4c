// playrooms: the game's executable.

#include <cstdio>
#include <filesystem>

#include "Options.h"
#include "Types.h"
#include "engine/app/Config.h"
#include "engine/app/ContentCheck.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

std::filesystem::path find_content(const Options& o, const char* argv0) {
  if (o.content) return *o.content;
  std::error_code ec;
  const auto exe = std::filesystem::canonical(argv0, ec).parent_path();
  for (const auto& candidate : {exe / "../share/playrooms/content", exe / "content", std::filesystem::path("content")})
    if (std::filesystem::exists(candidate / "build.json", ec)) return candidate;
  return "content";
}

int run_check() {
  const engine::CheckReport r = engine::check_content();
  for (const auto& p : r.problems) std::printf("%s\n", p.c_str());
  std::printf("checked %d scenes and %d templates: %zu problem%s\n", r.scenes, r.templates, r.problems.size(),
              r.problems.size() == 1 ? "" : "s");
  return r.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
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
  if (o.log) engine::log::set_file(*o.log);
  if (o.config) engine::Config::load(*o.config);

  register_types();
  engine::EngineOptions eo;
  eo.content = find_content(o, argv[0]);
  eo.headless = o.headless || o.check;
  eo.seed = o.seed;
  if (o.data_dir) eo.data_dir = *o.data_dir;
  const bool content_ok = engine::Engine::start(eo);
  if (o.check) {
    const int rc = content_ok ? run_check() : 1;
    engine::Engine::stop();
    return rc;
  }
  if (!content_ok || engine::Project::scenes().empty()) {
    engine::log::errorf("No playable content in {}", eo.content.string());
    engine::Engine::stop();
    return 1;
  }

  // Persistent objects of the first scene are created first, then the asked-for scene.
  if (!engine::SceneManager::load_now(engine::Project::scenes().front().name)) {
    engine::Engine::stop();
    return 1;
  }
  if (o.scene && *o.scene != engine::Project::scenes().front().name) engine::SceneManager::load_scene(*o.scene);

  const double frame = 1.0 / 60.0;
  while (!o.seconds || engine::Time::time() < *o.seconds - 1e-9) {
    engine::World::get().frame(frame);
    if (!o.seconds && o.headless && engine::Time::unscaled_time() > 3600) break;  // a headless run never runs forever
  }
  engine::Engine::stop();
  return 0;
}
