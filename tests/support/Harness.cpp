#include "Harness.h"

#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"

namespace testing_support {

std::filesystem::path source_dir() {
  const char* s = std::getenv("PLAYROOMS_SOURCE");
  return s ? std::filesystem::path(s) : std::filesystem::current_path();
}

std::filesystem::path content_dir() {
  const char* c = std::getenv("PLAYROOMS_CONTENT");
  return c ? std::filesystem::path(c) : source_dir() / "content";
}

Harness::Harness(std::filesystem::path content) {
  engine::log::set_console(std::getenv("PLAYROOMS_TEST_LOG") != nullptr);
  engine::Engine::install_frame_hooks();
  engine::World::get().clear();
  engine::SceneLoader::clear_prefabs();
  engine::SceneManager::reset();
  engine::Time::reset();
  engine::Time::set_time_scale(1);
  if (content.empty()) content = content_dir();
  if (!engine::Project::load(content)) engine::Project::set_content_root(content);
  std::random_device rd;
  data_dir_ = std::filesystem::temp_directory_path() / ("playrooms-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(data_dir_);
  engine::Settings::open(data_dir_);
}

Harness::~Harness() {
  engine::World::get().clear();
  engine::SceneLoader::clear_prefabs();
  engine::SceneManager::reset();
  engine::Settings::close();
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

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
  const double end = engine::Time::unscaled_time() + seconds - 1e-9;
  while (engine::Time::unscaled_time() < end) frame();
}

}  // namespace testing_support

namespace testing_support {
std::filesystem::path fixture_content() { return source_dir() / "tests" / "fixtures" / "content"; }
}  // namespace testing_support
