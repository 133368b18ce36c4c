#pragma once
// Test harness: a headless engine with a fixed 1/60 s clock, a temporary data folder and log
// capture; optionally an offscreen renderer for pixel checks, and pointer and key actions that
// go through the same input queue as the devices.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"

namespace engine {
class Renderer;
}

namespace testing_support {

struct HarnessOptions {
  std::filesystem::path content;   // defaults to the project's content/ folder
  bool render = false;             // draw every frame offscreen (capture() reads it)
  glm::ivec2 window{0, 0};         // offscreen window to letterbox into; (0, 0): 1920 x 1080
  bool draw_on_demand = false;     // with render: record frames, rasterise only when captured (as headless runs do)
};

class Harness {
 public:
  // Sets up the test's runtime (which starts clean); `content` defaults to the project's content/ folder.
  explicit Harness(std::filesystem::path content = {});
  explicit Harness(const HarnessOptions& options);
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

  // Input actions: a target is a screen point (pixels, y up) or the name of an active object
  // (its rect's centre on screen). Each runs the frames it needs; an unknown target fails the test.
  void tap(const engine::ScriptTarget& target);           // press, then release a frame later
  void press(const engine::ScriptTarget& target);         // one frame
  void move(const engine::ScriptTarget& target);          // one frame
  void release(const engine::ScriptTarget& target);       // one frame
  void drag(const engine::ScriptTarget& from, const engine::ScriptTarget& to, double seconds = 0.3);
  void key(std::string_view name);                        // down, then up a frame later
  void focus(bool gained);                                // one frame
  // Runs steps of the input-script format; false (and a test failure) when one fails.
  bool run(std::vector<engine::ScriptStep> steps);

  // The offscreen renderer (render on), else nullptr.
  engine::Renderer* renderer() const { return renderer_.get(); }
  // The last frame drawn (1920 x 1080), or with its letterbox bars in the offscreen window.
  engine::Image capture() const;
  engine::Image capture_window() const;
  // Pixel of an image at (x, y) with y up.
  static engine::Rgb8 pixel(const engine::Image& image, int x, int y);

  engine::SceneObject* find(std::string_view name) const { return engine::SceneObject::find(name); }
  const engine::log::Capture& log() const { return log_; }
  engine::log::Capture& log() { return log_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }

  static constexpr double frame_seconds = 1.0 / 60.0;

 private:
  engine::log::Capture log_;
  std::filesystem::path data_dir_;
  std::unique_ptr<engine::Renderer> renderer_;
};

std::filesystem::path source_dir();
std::filesystem::path content_dir();
// Small content folder of the engine tests (tests/fixtures/content).
std::filesystem::path fixture_content();

}  // namespace testing_support
