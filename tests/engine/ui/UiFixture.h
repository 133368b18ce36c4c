#pragma once
// Shared helpers of the user-interface tests: an offscreen harness on a small content folder,
// scene fixtures with a camera and a canvas, and pixel look-ups (y up).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Harness.h"
#include "Pixels.h"
#include "engine/render/Image.h"

namespace ui_test {

inline std::filesystem::path content() { return testing_support::source_dir() / "tests/engine/ui/content"; }

// A main camera (grey background) at the origin and a screen-space canvas holding `children`
// (a JSON list): canvas (0, 0) is screen (960, 540).
inline std::string scene(const std::string& children, const std::string& extra_roots = "") {
  return R"([{"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]},
              "components": [{"type": "Camera", "background_color": [0.5, 0.5, 0.5]}]},
             {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "world_camera": "@cam"}],
              "children": )" +
         children + "}" + (extra_roots.empty() ? "" : "," + extra_roots) + "]";
}

inline constexpr engine::Rgb8 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, grey{128, 128, 128},
    black{0, 0, 0};

using testing_support::near;

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(glm::ivec2 window = {0, 0}) : h(testing_support::HarnessOptions{content(), true, window}) {}

  // Draws one frame and returns it.
  engine::Image shot() {
    h.frame();
    return h.capture();
  }
  // Pixel at canvas point (x, y) of a frame (the canvas origin is the screen centre).
  static engine::Rgb8 at(const engine::Image& img, int x, int y) {
    return testing_support::Harness::pixel(img, 960 + x, 540 + y);
  }

  testing_support::Harness h;
};

}  // namespace ui_test
