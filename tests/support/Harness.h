#pragma once
// Test harness: a headless engine with a fixed 1/60 s clock, a temporary data folder and log capture.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"

namespace testing_support {

class Harness {
 public:
  // Starts a clean world; `content` defaults to the project's content/ folder.
  explicit Harness(std::filesystem::path content = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Builds and activates an inline scene fixture; fails the test on a problem.
  std::vector<engine::SceneObject*> load_fixture(std::string_view json);
  // Loads a scene of the build list now.
  bool load_scene(std::string_view name);

  void frame();                      // one 1/60 s frame
  void frames(int n);
  void advance(double seconds);      // frames until `seconds` of real time have passed

  engine::SceneObject* find(std::string_view name) const { return engine::SceneObject::find(name); }
  const engine::log::Capture& log() const { return log_; }
  engine::log::Capture& log() { return log_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }

  static constexpr double frame_seconds = 1.0 / 60.0;

 private:
  engine::log::Capture log_;
  std::filesystem::path data_dir_;
};

std::filesystem::path source_dir();
std::filesystem::path content_dir();
// Small content folder of the engine tests (tests/fixtures/content).
std::filesystem::path fixture_content();

}  // namespace testing_support
