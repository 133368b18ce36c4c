/*
 * Runs the engine without a window for tests. The constructor registers the component types, loads
 * the project, starts an offscreen renderer if asked and opens a settings store in a temporary
 * folder; the destructor undoes this in an order that matters. Every way of passing time ends in
 * frame(), which steps the world by a fixed amount. The pointer, key and focus actions each become
 * a short input script that run() plays frame by frame, reporting a failed step as a test failure.
 */
#include "Harness.h"

#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/core/Project.h"
#include "engine/media/VideoPlayer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/store/Settings.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Ui.h"

namespace testing_support {

// The environment variable wins over the path compiled in, so a built test can run against a
// source tree elsewhere.
std::filesystem::path source_dir() {
  const char* s = std::getenv("PLAYROOMS_SOURCE");
  return s ? std::filesystem::path(s) : std::filesystem::path(PLAYROOMS_SOURCE_DIR);
}

std::filesystem::path content_dir() {
  const char* c = std::getenv("PLAYROOMS_CONTENT");
  return c ? std::filesystem::path(c) : source_dir() / "content";
}

// Sets the content folder alone; the other options keep their defaults, so there is no renderer.
Harness::Harness(std::filesystem::path content) : Harness(HarnessOptions{std::move(content)}) {}

Harness::Harness(const HarnessOptions& options) {
  // Log lines reach the console when the variable is set, whatever its value, even an empty one.
  engine::log::set_console(std::getenv("PLAYROOMS_TEST_LOG") != nullptr);
  engine::Engine::install_frame_hooks();
  engine::ui::register_all();
  engine::register_anim_types();
  engine::register_audio_types();
  engine::register_physics_types();
  engine::register_media_types();
  // The test's own runtime starts clean: no objects, a clock at zero, no input, no renderer.
  // A fixed seed: the random draws (where hidden stars appear, which route a flying star takes)
  // are the same every run, as in a seeded headless game; a test may seed its own.
  engine::Random::seed(1);
  std::filesystem::path content = options.content.empty() ? content_dir() : options.content;
  // A folder that does not load as a project still becomes the content root.
  if (!engine::Project::load(content)) engine::Project::set_content_root(content);
  if (options.render) {
    renderer_ = std::make_unique<engine::Renderer>();
    engine::RendererOptions ro;
    ro.headless = true;
    ro.headless_window_size = options.window;
    ro.draw_on_demand = options.draw_on_demand;
    // The interface gets the renderer only once it has started; a failed start fails the test but
    // lets the constructor finish.
    if (renderer_->init(ro)) engine::ui::set_renderer(renderer_.get());
    else ADD_FAILURE() << "the offscreen renderer did not start";
  }
  std::random_device rd;
  // Two random numbers in the name keep test programs running at the same time out of each other's
  // folder.
  data_dir_ = std::filesystem::temp_directory_path() / ("playrooms-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(data_dir_);
  engine::Settings::open(data_dir_);
}

Harness::~Harness() {
  // The objects go while the store is open and the renderer alive, then the store is committed
  // before its folder is removed; the runtime drops the rest after the test.
  engine::World::get().clear();
  engine::Settings::close();
  // The interface was given a plain pointer, so it is cleared before the renderer is destroyed.
  engine::ui::set_renderer(nullptr);
  renderer_.reset();
  // With an error code, a folder that cannot be removed does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

// Each problem found while building is a test failure, but the objects that were built are still
// activated and returned, so the test goes on.
std::vector<engine::SceneObject*> Harness::load_fixture(std::string_view json) {
  engine::LoadResult r = engine::SceneLoader::build_text(json, "fixture");
  for (const auto& p : r.problems) ADD_FAILURE() << p;
  engine::SceneLoader::activate(r.roots);
  return r.roots;
}

bool Harness::load_scene(std::string_view name) { return engine::SceneManager::load_now(name); }

void Harness::frame() { engine::World::get().frame(frame_seconds); }

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void Harness::advance(double seconds) {
  // The small margin absorbs rounding in the summed frame times: 0.5 s is 30 frames, and a sum a
  // hair short of the end must not cost a 31st. A part of a frame counts as a whole one, so 0.02 s
  // runs two frames, and zero runs none.
  const double end = engine::Time::unscaled_time() + seconds - 1e-9;
  while (engine::Time::unscaled_time() < end) frame();
}

bool Harness::run(std::vector<engine::ScriptStep> steps) {
  engine::InputScript script(std::move(steps));
  // The limit of a million frames keeps a script that does not finish from hanging the test
  // program.
  for (int guard = 0; !script.done() && guard < 1'000'000; ++guard) {
    script.before_frame();
    // A step that fails before the frame, such as one with an unknown target, stops the script
    // without running that frame.
    if (script.failed()) break;
    frame();
    // The renderer is null when the harness was made without one.
    script.after_frame(renderer_.get());
  }
  if (script.failed()) ADD_FAILURE() << script.error();
  return !script.failed();
}

// The result of run() can be dropped here and in the actions below, since run() has already
// recorded the failure.
void Harness::tap(const engine::ScriptTarget& t) { run({engine::ScriptStep::pointer(engine::ScriptStep::Kind::tap, t)}); }
void Harness::press(const engine::ScriptTarget& t) {
  run({engine::ScriptStep::pointer(engine::ScriptStep::Kind::press, t)});
}
void Harness::move(const engine::ScriptTarget& t) { run({engine::ScriptStep::pointer(engine::ScriptStep::Kind::move, t)}); }
void Harness::release(const engine::ScriptTarget& t) {
  run({engine::ScriptStep::pointer(engine::ScriptStep::Kind::release, t)});
}
void Harness::drag(const engine::ScriptTarget& from, const engine::ScriptTarget& to, double seconds) {
  run({engine::ScriptStep::drag(from, to, seconds)});
}

void Harness::key(std::string_view name) {
  engine::ScriptStep s;
  s.kind = engine::ScriptStep::Kind::key;
  s.text = std::string(name);
  run({s});
}

void Harness::focus(bool gained) {
  engine::ScriptStep s;
  s.kind = engine::ScriptStep::Kind::focus;
  s.on = gained;
  run({s});
}

engine::Image Harness::capture() const {
  // Without a renderer the test fails and gets an empty image, instead of the program ending on a
  // null pointer.
  if (!renderer_) {
    ADD_FAILURE() << "capture() needs a harness with render on";
    return {};
  }
  return renderer_->capture();
}

engine::Image Harness::capture_window() const {
  if (!renderer_) {
    ADD_FAILURE() << "capture_window() needs a harness with render on";
    return {};
  }
  return renderer_->capture_window();
}

// Images store the top row first, while y counts up from the bottom: in a frame 1080 high, y = 0
// reads row 1079 and y = 1079 reads row 0.
engine::Rgb8 Harness::pixel(const engine::Image& image, int x, int y) { return image.get_pixel(x, image.height() - 1 - y); }

}  // namespace testing_support

namespace testing_support {
std::filesystem::path fixture_content() { return source_dir() / "tests" / "fixtures" / "content"; }
}  // namespace testing_support
