// The video promo panel: the maker's account first, then app videos with their first frame as
// icon, a new app every 30 s, and the panel's button opening the shown app's store page.

#include "PromoFixture.h"

#include <set>
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/VideoPromo.h"

namespace promo_test {
namespace {

using game::VideoPromo;

// Returns the scene objects as a comma-separated run without the enclosing brackets, so callers
// can put hub_json() in front and wrap the whole. A value such as "@video:VideoPlayer" points at a
// component of the object with that id. The loader has the panel's component type, with
// SplashLoadCrossPromotion set.
std::string panel_json(bool with_loader) {
  return std::string(R"({"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]},
      "components": [{"type": "Camera", "background_color": [0, 0, 0]}]},
    {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "world_camera": "@cam"}], "children": [
      {"id": "panel", "name": "PromoPanel", "transform": {"size": [700, 320]}, "components": [
        {"type": "GifCrossPromotionHandler_Kiv", "PromoImage": "@video", "PlayBtn": "@play:Button",
         "iconSprite": "@icon:Image", "gameName": "@title:Text", "accountNameText": "@account:Text",
         "videoPlayer": "@video:VideoPlayer"}], "children": [
        {"id": "video", "name": "PromoVideo", "transform": {"pos": [-180, 0], "size": [320, 180]},
         "components": [{"type": "Image"}, {"type": "VideoPlayer", "target": "@video:Image"}]},
        {"id": "icon", "name": "PromoIcon", "transform": {"pos": [200, 80], "size": [128, 72]}, "components": [{"type": "Image"}]},
        {"id": "title", "name": "PromoTitle", "transform": {"pos": [200, 0], "size": [300, 50]}, "components": [{"type": "Text"}]},
        {"id": "account", "name": "AccountName", "transform": {"pos": [200, 130], "size": [300, 40]}, "components": [{"type": "Text"}]},
        {"id": "play", "name": "PromoPlay", "transform": {"pos": [200, -100], "size": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Button"}]}]}]})") +
         (with_loader ? R"(, {"id": "loader", "name": "GifLoader", "components": [
        {"type": "GifCrossPromotionHandler_Kiv", "SplashLoadCrossPromotion": true}]})" : "");
}

class VideoPanel : public PromoTest {
 protected:
  VideoPanel() = default;
  explicit VideoPanel(testing_support::HarnessOptions o) : PromoTest(o) {}
  // The descriptor names both videos by path, so each path is served. A test wanting other apps
  // replaces /gif.json before calling loaded_panel, which creates the loader.
  void SetUp() override {
    PromoTest::SetUp();
    server.serve_file("/red.mp4", video("red_blue.mp4"));
    server.serve_file("/green.mp4", video("green.mp4"));
    server.serve("/gif.json", descriptor(1, {{"app.red", "/red.mp4", "Red Cars"}, {"app.green", "/green.mp4", "Green Farm"}}));
  }
  std::string title() { return h.find("PromoTitle")->get_component<engine::ui::Text>()->text; }
  // Loads the loader, waits until all `videos` of its descriptor are downloaded (they arrive one by
  // one, in real time), then the panel.
  void loaded_panel(std::size_t videos = 2) {
    h.load_fixture("[" + hub_json() + R"(, {"id": "loader", "name": "GifLoader", "components": [
        {"type": "GifCrossPromotionHandler_Kiv", "SplashLoadCrossPromotion": true}]}])");
    ASSERT_TRUE(run_until([&] { return h.log().contains("List size"); }));
    // Until the optional holds a list there is nothing to measure, so it is tested before size().
    // Asking for more videos than the descriptor lists is a condition that cannot be met.
    ASSERT_TRUE(run_until([&] { return *VideoPromo::videoLinks && (*VideoPromo::videoLinks)->size() >= videos; }));
    // How many frames the downloads took depends on the machine; the panel's own draws must not.
    engine::Random::seed(7);
    h.load_fixture("[" + panel_json(false) + "]");
  }
};

TEST_F(VideoPanel, ShowsTheAccountUntilAVideoExistsAndItsButtonOpensTheMakersPage) {
  // Being offline from before the load leaves no downloaded video, so the panel has only the
  // account to show.
  engine::net::force_reachability(engine::net::Reachability::none);
  h.load_fixture("[" + hub_json() + ", " + panel_json(false) + "]");
  run_for(1.0);
  EXPECT_EQ(title(), "Playrooms Studio");
  EXPECT_EQ(h.find("AccountName")->get_component<engine::ui::Text>()->text, "Playrooms Studio");
  EXPECT_TRUE(h.find("PromoVideo")->active_self());
  auto* player = h.find("PromoVideo")->get_component<engine::VideoPlayer>();
  EXPECT_TRUE(player->is_prepared());
  EXPECT_EQ(player->clip, "video/account.mp4");
  h.find("PromoPlay")->get_component<engine::ui::Button>()->click();
  ASSERT_EQ(h.links->opened.size(), 1u);
  EXPECT_EQ(h.links->opened[0], "https://play.google.com/store/apps/developer?id=Playrooms+Studio");
}

class DrawnVideoPanel : public VideoPanel {
 protected:
  DrawnVideoPanel() : VideoPanel(drawn()) {}
  // Static because its result is an argument to the base constructor, which runs before this
  // object's own members exist. Rendering has to be on for h.capture() to have a picture to read.
  static testing_support::HarnessOptions drawn() {
    testing_support::HarnessOptions o;
    o.render = true;
    return o;
  }
};

TEST_F(DrawnVideoPanel, ADownloadedVideosFirstFrameBecomesTheIcon) {
  // With one app in the descriptor the panel can pick only Red Cars; loaded_panel then has to wait
  // for one video instead of its default two.
  server.serve("/gif.json", descriptor(1, {{"app.red", "/red.mp4", "Red Cars"}}));
  loaded_panel(1);
  run_for(0.6);
  ASSERT_EQ(title(), "Red Cars");
  // The decoder's own first frame and the icon on screen agree.
  std::string why;
  auto d = engine::VideoDecoder::open(data("NativeGifAds_0.mp4"), why);
  ASSERT_TRUE(d) << why;
  engine::VideoFrame first;
  ASSERT_TRUE(d->next(first));
  // Byte index of the middle pixel at four bytes a pixel: in a 320 by 180 frame it would be (90 *
  // 320 + 160) * 4 = 115840. The cast comes first so that the product is formed in size_t.
  const std::size_t c = (static_cast<std::size_t>(first.height / 2) * first.width + first.width / 2) * 4;
  const engine::Image shot = h.capture();
  // The icon's rect is centred at (200, 80) from the screen centre, y up.
  const engine::Rgb8 icon = testing_support::Harness::pixel(shot, 960 + 200, 540 + 80);
  EXPECT_NEAR(icon.r, first.rgba[c], 6);
  EXPECT_NEAR(icon.g, first.rgba[c + 1], 6);
  EXPECT_NEAR(icon.b, first.rgba[c + 2], 6);
  // Two black pictures would agree as well; a strong red shows that a real frame reached the icon.
  EXPECT_GT(icon.r, 200);
}

TEST_F(VideoPanel, EveryThirtySecondsAnAppIsChosenWithItsOwnTitleAndStoreLink) {
  loaded_panel();
  std::set<std::string> seen;
  for (int turn = 0; turn < 6; ++turn) {
    // The first turn only gives the panel time to show something; each later one moves a full 30 s
    // on, to the next choice.
    if (turn == 0) run_for(0.6);
    else h.advance(30.0);
    const std::string shown = title();
    ASSERT_TRUE(shown == "Red Cars" || shown == "Green Farm") << shown;
    seen.insert(shown);
    h.links->opened.clear();
    h.find("PromoPlay")->get_component<engine::ui::Button>()->click();
    ASSERT_EQ(h.links->opened.size(), 1u);
    EXPECT_EQ(h.links->opened[0], std::string("https://play.google.com/store/apps/details?id=") +
                                      (shown == "Red Cars" ? "app.red" : "app.green"));
  }
  // Six picks out of two could all be the same app; the seed fixed in loaded_panel makes the
  // sequence repeat from run to run.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(VideoPanel, DisablingAPanelEmptiesTheSharedVideoList) {
  loaded_panel();
  run_for(0.6);
  // Without a filled list first, the check after hiding would prove nothing. Hiding empties the
  // list but leaves the optional set, which is why it can still be dereferenced.
  ASSERT_FALSE((*VideoPromo::videoLinks)->empty());
  h.find("PromoPanel")->set_active(false);
  EXPECT_TRUE((*VideoPromo::videoLinks)->empty());
}

}  // namespace
}  // namespace promo_test
