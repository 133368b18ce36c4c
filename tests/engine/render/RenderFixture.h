#pragma once
// Shared helpers for the render tests: an offscreen renderer on the fixtures folder and pixel
// look-ups in screen coordinates (origin bottom left, y up).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/Renderer.h"

namespace engine::test {

// Translate, then rotate (degrees, counter-clockwise), then scale: a rect's local-to-screen matrix.
inline glm::mat3 place(glm::vec2 position, float degrees = 0, glm::vec2 scale = {1, 1}) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  m[2] = glm::vec3(position, 1);
  return m;
}

// Pixel at screen (x, y), y up, in a captured logical frame or window.
inline Rgb8 at(const Image& image, int x, int y) { return image.get_pixel(x, image.height() - 1 - y); }

inline ::testing::AssertionResult near(Rgb8 actual, Rgb8 expected, int tolerance = 3) {
  const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") want (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
  return ::testing::AssertionSuccess();
}

inline constexpr Rgb8 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
inline constexpr Color grey_clear{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Rgb8 grey{128, 128, 128};

inline std::filesystem::path fixtures() { return RENDER_FIXTURES; }

// A fresh empty folder under the temp dir, removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("playrooms_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

class RenderTest : public ::testing::Test {
 protected:
  virtual bool own_raster() const { return true; }

  void SetUp() override {
    RendererOptions options;
    options.headless = true;
    options.own_software_rasteriser = own_raster();
    ASSERT_TRUE(renderer.init(options));
    renderer.textures().set_content_root(fixtures());
  }

  // Draws one frame through `draw` on a grey background and returns it.
  template <class F>
  Image frame(F&& draw, Color clear = grey_clear) {
    renderer.begin_frame(clear);
    draw();
    renderer.end_frame();
    return renderer.capture();
  }

  Renderer renderer;
};

// The same checks on the engine's own rasteriser and on SDL's drawing (the GPU path's calls).
class EachRasteriser : public RenderTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool own_raster() const override { return GetParam(); }
};

inline std::string rasteriser_name(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Own" : "Sdl"; }

#define PLAYROOMS_EACH_RASTERISER(suite) \
  INSTANTIATE_TEST_SUITE_P(Rasterisers, suite, ::testing::Values(true, false), ::engine::test::rasteriser_name)

}  // namespace engine::test
