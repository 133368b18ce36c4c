// The full-screen test ad: it covers the game, takes every press, and closes through its button.

#include "OverlayFixture.h"
#include "app/overlay/OverlayStyle.h"
#include "engine/ui/Text.h"

namespace overlay_test {
namespace {

using services::ads::AdKind;
namespace style = overlay::style;

using FullScreenAd = OverlayTest;

constexpr int close_x = 1840, close_y = 1000;  // the close disc's centre on screen
constexpr int disc_x = close_x, disc_y = close_y + 30;  // inside the disc, clear of the cross

TEST_F(FullScreenAd, CoversAndBlocksTheGameUntilItsCloseButtonIsTapped) {
  auto ad = s().admob().create_interstitial("ca-test-interstitial");
  std::vector<services::ads::AdEventType> events;
  ad->set_listener([&](const services::ads::AdEvent& e) { events.push_back(e.type); });
  ad->load({});
  h.advance(0.1);
  ASSERT_TRUE(ad->is_loaded());

  h.press(point(300, 300));  // a finger already down on the game when the ad appears
  ad->show();
  engine::Image img = shot();
  EXPECT_TRUE(near(at(img, 100, 540), rgb(style::ad_backdrop)));
  EXPECT_TRUE(near(at(img, 520, 780), rgb(style::ad_card)));       // inside the card, clear of its words
  EXPECT_TRUE(near(at(img, disc_x, disc_y), rgb(style::ad_backdrop)));  // no close button yet
  EXPECT_TRUE(near(at(img, 960, 540), rgb(style::ad_card)));       // the world sprite stays under it
  EXPECT_EQ(h.find("TestAdClose"), nullptr);
  h.release(point(300, 300));
  h.tap(point(300, 300));
  h.tap(point(close_x, close_y));  // where the button will be: nothing there yet
  h.tap(point(960, 540));          // the world prop under the card
  EXPECT_EQ(game_clicks, 0);
  EXPECT_EQ(PressCounter::presses, 0);
  EXPECT_TRUE(s().ad_overlay().has_value());

  s().ad_stage().update(services::ads::interstitial_close_after_seconds);
  img = shot();
  ASSERT_NE(h.find("TestAdClose"), nullptr);
  EXPECT_TRUE(near(at(img, disc_x, disc_y), rgb(style::close_disc)));
  EXPECT_TRUE(near(at(img, close_x, close_y), rgb(style::close_glyph), 60));  // the cross in the middle

  h.tap("TestAdClose");
  EXPECT_FALSE(s().ad_overlay().has_value());
  img = shot();
  EXPECT_TRUE(near(at(img, 100, 540), green));
  EXPECT_TRUE(near(at(img, disc_x, disc_y), green));
  EXPECT_EQ(h.find("TestAdClose"), nullptr);
  EXPECT_NE(std::find(events.begin(), events.end(), services::ads::AdEventType::closed), events.end());
  h.tap(point(300, 300));
  h.tap(point(960, 540));
  EXPECT_EQ(game_clicks, 1);
  EXPECT_EQ(PressCounter::presses, 1);
}

TEST_F(FullScreenAd, CardNamesTheNetworkAndKindAndCountsDownToTheCloseButton) {
  struct Case {
    const char* network;
    AdKind kind;
    const char* source;
    double close_after;
    const char* first, *last_second, *closable;
  };
  const Case cases[] = {
      {"AdMob", AdKind::interstitial, "AdMob · Interstitial", 3, "You can close this ad in 3 s",
       "You can close this ad in 1 s", "Tap × to close"},
      {"Velto", AdKind::rewarded, "Velto · Rewarded video", 5, "You can close this ad in 5 s",
       "You can close this ad in 1 s", "Reward earned · tap × to close"},
      {"AppLovin", AdKind::interstitial, "AppLovin · Interstitial", 3, "You can close this ad in 3 s",
       "You can close this ad in 1 s", "Tap × to close"},
  };
  const auto text = [&](const char* name) { return h.find(name)->get<engine::ui::Text>().text; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ASSERT_TRUE(s().ad_stage().present({c.network, c.kind, {}, {}}));
    h.frame();
    EXPECT_EQ(text("TestAdTitle"), "Test ad");
    EXPECT_EQ(text("TestAdSource"), c.source);
    EXPECT_EQ(text("TestAdStatus"), c.first);
    s().ad_stage().update(c.close_after - 0.5);
    h.frame();
    EXPECT_EQ(text("TestAdStatus"), c.last_second);
    EXPECT_EQ(h.find("TestAdClose"), nullptr);
    s().ad_stage().update(0.5);
    h.frame();
    EXPECT_EQ(text("TestAdStatus"), c.closable);
    h.tap("TestAdClose");
    EXPECT_FALSE(s().ad_overlay().has_value());
  }
}

}  // namespace
}  // namespace overlay_test
