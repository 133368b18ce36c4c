// Toasts: a rounded dark pill near the bottom centre while a toast is current.

#include "OverlayFixture.h"
#include "app/overlay/OverlayStyle.h"
#include "app/overlay/ToastView.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace overlay_test {
namespace {

namespace style = overlay::style;

using Toasts = OverlayTest;

constexpr const char* notice = "Saved to your gallery";

// A spot in the pill's rounded left end, clear of the text.
glm::ivec2 pill_spot() {
  const glm::vec2 size = overlay::toast_pill_size(notice);
  return {static_cast<int>(960 - size.x / 2 + 24), static_cast<int>(style::toast_bottom + size.y / 2)};
}

TEST_F(Toasts, ThePillFadesInWhileTheToastIsCurrentAndAwayAfter) {
  const glm::ivec2 p = pill_spot();
  const engine::Rgb8 pill = blend(style::toast_fill, green);
  s().toasts().show(notice);
  engine::Image img = shot();
  EXPECT_FALSE(near(at(img, p.x, p.y), pill, 20));  // fading in
  EXPECT_FALSE(near(at(img, p.x, p.y), green, 2));
  h.advance(0.3);
  img = h.capture();
  EXPECT_TRUE(near(at(img, p.x, p.y), pill));
  EXPECT_TRUE(near(at(img, p.x - 30, p.y), green));  // left of the pill
  EXPECT_TRUE(near(at(img, p.x, p.y + 60), green));  // above it
  const glm::vec2 size = overlay::toast_pill_size(notice);
  EXPECT_TRUE(near(at(img, static_cast<int>(960 - size.x / 2) + 3, static_cast<int>(style::toast_bottom) + 3),
                   green));  // its ends are round
  // The overlay's camera neither clears the game's frame nor draws the world a second time.
  EXPECT_TRUE(near(at(img, 960, 540), green));
  EXPECT_TRUE(near(at(img, 100, 900), green));
  h.tap(point(p.x, p.y));
  EXPECT_EQ(game_clicks, 1);  // a toast takes no presses

  s().toasts().update(services::short_toast_seconds);  // the toast's time is up
  h.advance(0.3);
  EXPECT_TRUE(near(at(h.capture(), p.x, p.y), green));
  EXPECT_EQ(h.find("ServiceToast"), nullptr);
}

TEST_F(Toasts, TheOverlaySurvivesASceneChangeAndIsInstalledOnce) {
  s().toasts().show(notice, services::ToastLength::long_toast);
  h.frame();
  // What a scene load does: the scene's objects go and undrawn textures are freed.
  engine::World::get().clear_scene();
  h.renderer()->release_unused();
  load_game("[1, 0, 0]");
  h.advance(0.3);
  const glm::ivec2 p = pill_spot();
  EXPECT_TRUE(near(at(h.capture(), p.x, p.y), blend(style::toast_fill, red)));

  overlay::ServiceOverlay& again = overlay::install_service_overlay();
  EXPECT_EQ(engine::SceneObject::find_objects_of_type<overlay::ServiceOverlay>().size(), 1u);
  EXPECT_EQ(&again.object(), h.find("ServiceOverlay"));
}

TEST_F(Toasts, WithoutRunningServicesNothingShowsAndNothingFails) {
  s().toasts().show(notice);
  h.advance(0.3);
  services::stop();
  h.advance(0.3);
  EXPECT_TRUE(near(at(h.capture(), pill_spot().x, pill_spot().y), green));
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

}  // namespace
}  // namespace overlay_test
