// Banner strips of the test networks: placed by their position, below the full-screen ad.

#include "OverlayFixture.h"
#include "app/overlay/OverlayStyle.h"

namespace overlay_test {
namespace {

using services::ads::BannerPosition;
namespace style = overlay::style;

using Banners = OverlayTest;

// The probe points assume a 1920 x 1080 screen and sit 6 pixels in from the strip's edges, which
// clears its 3 pixel frame. The tap at (806, 6) lands on the strip itself and must still reach the
// game as a click.
TEST_F(Banners, AnAdMobBannerColoursTheBottomStripAndLetsPressesThrough) {
  auto banner = s().admob().create_banner("ca-test-banner", services::ads::BannerSize::standard, BannerPosition::bottom);
  banner->load({});
  h.advance(0.1);
  banner->show();
  engine::Image img = shot();
  // A 320 x 50 strip at the bottom centre: x 800..1120, y 0..50, framed 3 pixels wide.
  EXPECT_TRUE(near(at(img, 806, 6), rgb(style::banner_fill)));
  EXPECT_TRUE(near(at(img, 1114, 44), rgb(style::banner_fill)));
  EXPECT_TRUE(near(at(img, 801, 25), rgb(style::banner_frame)));
  EXPECT_TRUE(near(at(img, 795, 25), green));
  EXPECT_TRUE(near(at(img, 806, 56), green));
  h.tap(point(806, 6));
  EXPECT_EQ(game_clicks, 1);

  banner->hide();
  h.frame();  // the network applies the change at its next update
  EXPECT_TRUE(near(at(shot(), 806, 6), green));
}

TEST_F(Banners, EachPositionPutsTheStripAgainstItsEdgesAndWidthZeroSpansTheScreen) {
  struct Case {
    BannerPosition position;
    int width;
    glm::ivec2 inside, outside;  // just inside the strip's outer corner, and just past its inner edge
  };
  // Worked example for center: a 320 x 50 strip around (960, 540) covers x 800..1120 and y
  // 515..565, so (806, 521) is 6 pixels in from its lower left corner and (794, 521) is 6 pixels
  // to its left. For center_left the outside point (6, 571) is above the top edge at 565. A strip
  // of width 0 has no free side, so its outside points lie above or below it.
  const Case cases[] = {
      {BannerPosition::top, 320, {806, 1074}, {806, 1024}},
      {BannerPosition::bottom, 320, {1114, 6}, {1126, 6}},
      {BannerPosition::top_left, 320, {6, 1074}, {326, 1074}},
      {BannerPosition::top_right, 320, {1914, 1074}, {1594, 1074}},
      {BannerPosition::bottom_left, 320, {6, 6}, {6, 56}},
      {BannerPosition::bottom_right, 320, {1914, 6}, {1594, 6}},
      {BannerPosition::center, 320, {806, 521}, {794, 521}},
      {BannerPosition::center_left, 320, {6, 559}, {6, 571}},
      {BannerPosition::center_right, 320, {1914, 521}, {1594, 521}},
      {BannerPosition::top, 0, {6, 1074}, {6, 1024}},
      {BannerPosition::bottom, 0, {1914, 6}, {1914, 56}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(services::ads::position_name(c.position)) + " width " + std::to_string(c.width));
    services::ads::BannerState state;
    state.network = "AdMob";
    state.position = c.position;
    state.width = c.width;
    state.visible = true;
    const int id = s().ad_stage().add_banner(state);
    const engine::Image img = shot();
    EXPECT_TRUE(near(at(img, c.inside.x, c.inside.y), rgb(style::banner_fill)));
    EXPECT_TRUE(near(at(img, c.outside.x, c.outside.y), green));
    // The strip has to go before the next case. The last one spans the whole bottom edge, so if it
    // stayed, the check at (6, 6) after the loop would read its fill instead of the game's green.
    s().ad_stage().remove_banner(id);
  }
  EXPECT_TRUE(near(at(shot(), 6, 6), green));
  EXPECT_EQ(h.find("ServiceOverlayCamera"), nullptr);  // nothing left to show: the overlay is off
}

TEST_F(Banners, HiddenBannersAreNotDrawnAndTheFullScreenAdCoversTheRest) {
  // hidden leaves visible at its default, which has to mean not shown. Both leave width at its
  // default too, and x 806 is inside the strip whether that is 320 pixels or the full screen.
  services::ads::BannerState shown, hidden;
  shown.network = hidden.network = "AppLovin";
  shown.position = BannerPosition::bottom;
  shown.visible = true;
  hidden.position = BannerPosition::top;
  s().ad_stage().add_banner(hidden);
  s().ad_stage().add_banner(shown);
  engine::Image img = shot();
  EXPECT_TRUE(near(at(img, 806, 1074), green));
  EXPECT_TRUE(near(at(img, 806, 6), rgb(style::banner_fill)));

  ASSERT_TRUE(s().ad_stage().present({"AppLovin", services::ads::AdKind::interstitial, {}, {}}));
  EXPECT_TRUE(near(at(shot(), 806, 6), rgb(style::ad_backdrop)));
}

}  // namespace
}  // namespace overlay_test
