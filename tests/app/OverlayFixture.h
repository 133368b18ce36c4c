#pragma once
// A game screen under the service overlay: a main camera, a pressable world sprite in the middle
// and a green screen with a button (counting its clicks) on a canvas above it; services with the desktop
// test networks (answering loads after 0.05 s) and a real toast queue. Pixels are read y up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Harness.h"
#include "Pixels.h"
#include "app/overlay/ServiceOverlay.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "services/Runtime.h"
#include "services/fakes/FakePinger.h"
#include "services/fakes/FakeServices.h"

namespace overlay_test {

inline std::filesystem::path content() { return testing_support::source_dir() / "tests/engine/ui/content"; }

// The game's screen: `colour` fills it, except where the overlay draws. Its camera has a depth
// above the default, as a scene with several cameras may give it. "GameButton" covers the bottom
// 400 pixels; above it, a press at the screen centre lands on the world prop's collider.
inline std::string game_scene(const std::string& colour = "[0, 1, 0]") {
  return R"([{"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]},
              "components": [{"type": "Camera", "background_color": [0.5, 0.5, 0.5], "depth": 5}]},
             {"id": "prop", "name": "prop", "components": [{"type": "SpriteRenderer", "sprite": "art/blue.svg"},
                                                         {"type": "BoxCollider2D"}, {"type": "PressCounter"}]},
             {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "world_camera": "@cam", "sorting_order": 1}],
              "children": [
                {"id": "screen", "name": "GameScreen", "transform": {"size": [1920, 1080]},
                 "components": [{"type": "Image", "color": )" + colour + R"(, "raycast_target": false}]},
                {"id": "button", "name": "GameButton", "transform": {"pos": [0, -340], "size": [1920, 400]},
                 "components": [{"type": "Image", "color": )" + colour + R"(}, {"type": "Button"}]}]}])";
}

// Counts presses on its object's collider.
struct PressCounter : engine::Behaviour {
  static inline int presses = 0;
  void on_mouse_down() override { ++presses; }
};

inline constexpr engine::Rgb8 green{0, 255, 0}, red{255, 0, 0};

inline engine::Rgb8 rgb(engine::Color c) { return {engine::to_byte(c.r), engine::to_byte(c.g), engine::to_byte(c.b)}; }
// `over` (with its alpha) blended onto an opaque `under`.
inline engine::Rgb8 blend(engine::Color over, engine::Rgb8 under) {
  const auto mix = [&](float o, std::uint8_t u) { return engine::to_byte(o * over.a + (u / 255.0f) * (1 - over.a)); };
  return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

using testing_support::near;

class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() : h(testing_support::HarnessOptions{content(), true}) {}

  void SetUp() override {
    services::ServiceConfig config;
    config.data_dir = h.data_dir();
    for (services::ads::NetworkAdPlans* plans : {&config.admob, &config.applovin, &config.velto})
      for (auto kind : {services::ads::AdKind::banner, services::ads::AdKind::interstitial,
                        services::ads::AdKind::rewarded})
        plans->of(kind).delay_seconds = 0.05;
    services::Services::Overrides o;
    o.pinger = std::make_unique<services::fakes::FakePinger>();
    o.remote_settings = std::make_unique<services::fakes::FakeRemoteSettings>();
    o.analytics = std::make_unique<services::fakes::FakeAnalytics>();
    services::install(std::make_unique<services::Services>(config, std::move(o)));
    engine::register_type<PressCounter>("PressCounter");
    PressCounter::presses = 0;
    load_game();
    overlay::install_service_overlay();
    h.frame();
  }
  void TearDown() override { services::stop(); }

  void load_game(const std::string& colour = "[0, 1, 0]") {
    h.load_fixture(game_scene(colour));
    h.find("GameButton")->get<engine::ui::Button>().on_click.add_listener([this] { ++game_clicks; });
  }
  services::Services& s() { return services::current(); }
  // Draws one frame and returns it.
  engine::Image shot() {
    h.frame();
    return h.capture();
  }
  // A screen point for the harness's pointer actions.
  static glm::vec2 point(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
  static engine::Rgb8 at(const engine::Image& img, int x, int y) { return testing_support::Harness::pixel(img, x, y); }

  testing_support::Harness h;
  int game_clicks = 0;
};

}  // namespace overlay_test
