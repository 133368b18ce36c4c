// The picture promos: the self promotion, the rotating promo and the more-apps page.

#include "PromoFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/MoreAppsScrollController.h"
#include "game/shell/ParentalGate.h"

namespace promo_test {
namespace {

// Three different colours give three different PNGs, so comparing bytes tells which download ended
// up in which numbered file.
const engine::Rgb8 red{220, 30, 30};
const engine::Rgb8 green{30, 200, 30};
const engine::Rgb8 blue{30, 30, 220};

// "@pic:Image" points to a component on the object with that id, and "@promo" to the object
// itself, so ids and references have to be renamed together. The flag sets
// SplashLoadCrossPromotion; the tests here pass false, since they look at the display.
std::string self_promo(bool loader) {
  return std::string(R"({"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "promo", "name": "SelfPromo", "components": [{"type": "SelfCrossPromotionHandler", "SplashLoadCrossPromotion": )") +
         (loader ? "true" : "false") + R"(,
        "PromoImage": "@pic:Image", "PlayBtn": "@play:Button", "OkBtn": "@ok:Button", "PromoWindow": "@promo"}], "children": [
        {"id": "pic", "name": "SelfPromoPicture", "transform": {"size": [400, 225]}, "components": [{"type": "Image"}]},
        {"id": "play", "name": "SelfPromoPlay", "transform": {"pos": [-100, -200], "size": [160, 96]}, "components": [{"type": "Image"}, {"type": "Button"}]},
        {"id": "ok", "name": "SelfPromoOk", "transform": {"pos": [100, -200], "size": [160, 96]}, "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";
}

// The canvas and its children use ids of their own, because one test joins this fragment with the
// other two in a single scene.
std::string native_promo() {
  return R"({"id": "canvas2", "name": "Canvas2", "components": [{"type": "Canvas"}], "children": [
      {"id": "native", "name": "NativePromo", "components": [{"type": "NativeAdsHandler",
        "PromoImage": "@npic:Image", "PlayBtn": "@nplay:Button"}], "children": [
        {"id": "npic", "name": "NativePicture", "transform": {"size": [300, 170]}, "components": [{"type": "Image"}]},
        {"id": "nplay", "name": "NativePlay", "transform": {"pos": [0, -150], "size": [160, 96]}, "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";
}

// The inactive "row" object is the template for the rows, and "AppRows" is the list in which the
// tests look for them. The second configured app has the running app's id, so just one of the two
// may become a row.
std::string more_apps_page() {
  return R"({"id": "canvas3", "name": "Canvas3", "components": [{"type": "Canvas"}], "children": [
      {"id": "page", "name": "MoreAppsPage", "components": [
        {"type": "MoreAppsHandler"},
        {"type": "ItemLoader", "AndroidApps": [
          {"AppIcon": "art/ui/star.svg", "AppName": "Star Bakery", "AppId": "app.star"},
          {"AppIcon": "art/ui/sun.svg", "AppName": "Playrooms", "AppId": "org.playrooms.game"}]},
        {"type": "MoreAppsScrollController", "itemTemplate": "@row", "_fitter": "@list"}], "children": [
        {"id": "list", "name": "AppRows", "transform": {"size": [800, 600]}},
        {"id": "row", "name": "AppRow", "active": false, "transform": {"size": [800, 120]},
         "components": [{"type": "ItemView", "icon": "@rowicon:Image", "appName": "@rowname:Text", "btn": "@rowbtn:Button"}],
         "children": [
          {"id": "rowicon", "name": "AppIcon", "transform": {"pos": [-300, 0], "size": [100, 100]}, "components": [{"type": "Image"}]},
          {"id": "rowname", "name": "AppName", "transform": {"size": [400, 60]}, "components": [{"type": "Text"}]},
          {"id": "rowbtn", "name": "AppGet", "transform": {"pos": [300, 0], "size": [160, 96]}, "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]})";
}

class PicturePromo : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    server.serve("/red.png", png(red));
    server.serve("/green.png", png(green));
    server.serve("/blue.png", png(blue));
  }
  // The order fixes the file numbers: red 0, green 1, blue 2. Several tests wait for blue because
  // it comes last.
  std::vector<App> three() const {
    return {{"app.red", "/red.png", "Red"}, {"app.green", "/green.png", "Green"}, {"app.blue", "/blue.png", "Blue"}};
  }
  // The result of find() is used unchecked, and hidden objects are not found, so call this once
  // the picture is known to be showing.
  engine::ui::Image& picture(const char* name) { return *h.find(name)->get_component<engine::ui::Image>(); }
  // Reads the names from the scene instead of from the controller, so a test sees what was really
  // built. Children without a Text are skipped, but inactive rows would still be counted.
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    for (auto* row : h.find("AppRows")->transform().children())
      if (auto* t = row->get_component_in_children<engine::ui::Text>()) names.push_back(t->text);
    return names;
  }
};

TEST_F(PicturePromo, TheSelfPromotionShowsADownloadedAppAndBothButtonsOpenItsStorePage) {
  server.serve("/self.json", descriptor(1, three()));
  h.load_fixture("[" + hub_json() + ", " + self_promo(false) + "]");
  // Both conditions are needed: the last file shows that the downloads are through, and finding
  // the object shows that the promo has unhidden its picture.
  ASSERT_TRUE(run_until([&] { return exists("SelfCrossPromo_2.png") && h.find("SelfPromoPicture"); }));
  run_for(0.2);
  EXPECT_EQ(read("Mirelo_SelfCrossPromo.json"), descriptor(1, three()));
  ASSERT_TRUE(h.find("SelfPromoPicture")->active_self());
  EXPECT_TRUE(picture("SelfPromoPicture").sprite.valid());
  for (const char* button : {"SelfPromoPlay", "SelfPromoOk"}) {
    // Clearing the list for each button makes the count of one prove that this very click opened
    // the page.
    h.links->opened.clear();
    h.find(button)->get_component<engine::ui::Button>()->click();
    ASSERT_EQ(h.links->opened.size(), 1u);
    // rfind with position 0 tests for a prefix. The link is checked up to "app." and no further,
    // because any of the three apps may be the one on show.
    EXPECT_EQ(h.links->opened[0].rfind("https://play.google.com/store/apps/details?id=app.", 0), 0u) << h.links->opened[0];
  }
}

// Files are named by position, so a picture kept from the old list could appear under the wrong
// app. Here number 0 was red and becomes blue: it has to be fetched again, while numbers 1 and 2
// have no app any more and have to go.
TEST_F(PicturePromo, ANewerDescriptorWithFewerAppsDeletesThePicturesPastItsEndAndFetchesItsOwnAgain) {
  write("Mirelo_SelfCrossPromo.json", descriptor(1, three()));
  write("SelfCrossPromo_0.png", png(red));
  write("SelfCrossPromo_1.png", png(green));
  write("SelfCrossPromo_2.png", png(blue));
  server.serve("/self.json", descriptor(2, {{"app.blue", "/blue.png", "Blue"}}));
  // The cache is shown first; the display then checks once for a newer descriptor.
  h.load_fixture("[" + hub_json() + ", " + self_promo(false) + "]");
  ASSERT_TRUE(run_until([&] { return server.hits("/blue.png") == 1; }));
  run_for(0.3);
  EXPECT_EQ(files(), (std::vector<std::string>{"Mirelo_SelfCrossPromo.json", "SelfCrossPromo_0.png"}));
  // The name alone proves nothing, since a SelfCrossPromo_0.png was there from the start. Its
  // bytes show that red was replaced by blue.
  EXPECT_EQ(read("SelfCrossPromo_0.png"), png(blue));
  EXPECT_EQ(server.hits("/red.png") + server.hits("/green.png"), 0);
}

// Links planted in the cache (the descriptor, a picture, and the names a download was once written
// to) are moved aside, never followed: their targets outside stay byte-identical.
TEST_F(PicturePromo, LinksPlantedInTheCacheAreNotFollowed) {
  const std::filesystem::path outside = h.data_dir().string() + "-outside";  // beside the data folder
  // Version 9 is higher than the served 1. If the descriptor link were followed, the outside text
  // would count as the newer cache and the download would be dropped, which the checks below would
  // notice.
  const std::string outside_bytes = descriptor(9, {{"app.outside", "/outside.png", "Outside"}});
  std::ofstream(outside, std::ios::binary) << outside_bytes;
  // The ".part" names are included because writing through such a link would change the outside
  // file even if the final name were handled correctly.
  const char* planted[] = {"Mirelo_SelfCrossPromo.json", "Mirelo_SelfCrossPromo.json.part", "SelfCrossPromo_0.png.part",
                           "SelfCrossPromo_1.png", "SelfCrossPromo_1.png.part"};
  for (const char* name : planted) std::filesystem::create_symlink(outside, data(name));
  server.serve("/self.json", descriptor(1, three()));
  h.load_fixture("[" + hub_json() + ", " + self_promo(false) + "]");
  ASSERT_TRUE(run_until([&] { return server.hits("/blue.png") == 1; }));
  run_for(0.3);
  {
    std::ifstream in(outside, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == outside_bytes);
  }
  EXPECT_EQ(read("Mirelo_SelfCrossPromo.json"), descriptor(1, three()));
  EXPECT_EQ(read("SelfCrossPromo_0.png"), png(red));
  EXPECT_EQ(read("SelfCrossPromo_1.png"), png(green));
  for (const char* name : {"Mirelo_SelfCrossPromo.json", "SelfCrossPromo_1.png"}) {
    // symlink_status looks at the entry itself. A plain status call would follow a link and report
    // the regular file behind it, so the check would pass even with the link still in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(data(name)))) << name;
    // The planted link must still exist under its new name: it is set aside, not deleted.
    EXPECT_TRUE(std::filesystem::is_symlink(data(std::string(name) + ".link-1"))) << name;
  }
  // Finding links is not an error for the promo, so the run has to stay free of error lines.
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
  // The target lies beside the data folder and not in it, so the test removes it itself.
  std::filesystem::remove(outside);
}

TEST_F(PicturePromo, WithoutNetworkOrCacheThePromosStayHiddenAndThePageKeepsItsConfiguredRows) {
  engine::net::force_reachability(engine::net::Reachability::none);
  h.load_fixture("[" + hub_json() + ", " + self_promo(false) + ", " + native_promo() + ", " + more_apps_page() + "]");
  // Nothing is expected to happen, so there is no event to wait for. The promos simply get a
  // second in which they could go wrong.
  run_for(1.0);
  EXPECT_FALSE(h.find("SelfPromoPicture"));  // hidden objects are not found
  EXPECT_FALSE(h.find("NativePicture"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"Star Bakery"}));  // never a row for the running app
  EXPECT_EQ(server.total_hits(), 0);
}

TEST_F(PicturePromo, WithAdsOffAndNotTestingThePromosOnlyHideTheirPicture) {
  // The 23 characters are the exact length of the text being replaced, and the two hub_json()
  // calls must return the same string for the position to fit. If that text ever changes, find()
  // returns npos and replace() throws, so the test cannot quietly run with testing left on.
  h.load_fixture("[" + hub_json().replace(hub_json().find("\"TestingInEditor\": true"), 23, "\"TestingInEditor\": false") +
                 ", " + self_promo(false) + ", " + native_promo() + "]");
  run_for(1.0);
  EXPECT_FALSE(h.find("SelfPromoPicture"));
  EXPECT_FALSE(h.find("NativePicture"));
  EXPECT_EQ(server.total_hits(), 0);
  // The descriptor is not stored either, so the promo stops before the download and not just
  // before the display.
  EXPECT_FALSE(exists("Mirelo_SelfCrossPromo.json"));
}

TEST_F(PicturePromo, TheRotatingPromoChangesAppEveryTenSeconds) {
  server.serve("/native.json", descriptor(1, three()));
  h.load_fixture("[" + hub_json() + ", " + native_promo() + "]");
  // The button can be clicked only while the promo is showing, so the wait covers the visible
  // picture as well as the last download.
  ASSERT_TRUE(run_until([&] { return server.hits("/blue.png") == 1 && h.find("NativePicture"); }));
  // Each turn clicks to learn which app is on show and then lets ten seconds pass. The set drops
  // repeats, and asking for two different links out of eight turns proves a change without fixing
  // the order of the apps.
  std::set<std::string> links;
  for (int turn = 0; turn < 8; ++turn) {
    h.links->opened.clear();
    h.find("NativePlay")->get_component<engine::ui::Button>()->click();
    ASSERT_EQ(h.links->opened.size(), 1u);
    links.insert(h.links->opened[0]);
    run_for(10.0);
  }
  EXPECT_GE(links.size(), 2u);
  // Pictures were fetched once each, not on every pass.
  EXPECT_EQ(server.hits("/red.png"), 1);
  EXPECT_EQ(server.hits("/blue.png"), 1);
}

TEST_F(PicturePromo, TheMoreAppsPageReplacesItsConfiguredRowsWithTheCachedApps) {
  // As with the videos, the running app stands in the middle: three cached entries have to give
  // two rows, in their original order.
  write("Mirelo_MoreApps.json", descriptor(3, {{"app.red", "/red.png", "Red Cars"},
                                              {"org.playrooms.game", "/me.png", "Us"},
                                              {"app.green", "/green.png", "Green Farm"}}));
  h.load_fixture("[" + hub_json() + ", " + more_apps_page() + "]");
  // The size is tested first, so that rows()[0] is never read from an empty list. The name then
  // tells the cached rows from the configured one.
  ASSERT_TRUE(run_until([&] { return rows().size() == 2 && rows()[0] != "Star Bakery"; }));
  run_for(0.2);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Red Cars", "Green Farm"}));
  auto* page = h.find("MoreAppsPage")->get_component<game::Mirelo::MoreAppsPage::MoreAppsScrollController>();
  // The controller's own count has to agree with the rows found in the scene.
  EXPECT_EQ(page->ItemCount(), 2);
  EXPECT_TRUE(exists("MoreAppIcon_0.png"));
  // Its descriptor has no address, so nothing is asked for and the page stays as it is.
  EXPECT_TRUE(h.log().contains("MoreAppsPage: no descriptor address is set"));
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

}  // namespace
}  // namespace promo_test

namespace promo_test {
namespace {

// Kept apart from PicturePromo because it loads the real page prefab and serves its own six
// pictures, so it needs neither the hand-written page nor the coloured PNGs.
class MoreAppsPrefab : public PromoTest {};

TEST_F(MoreAppsPrefab, ThePagesRowsOpenStorePagesPageByPageAndItsCloseButtonHidesIt) {
  std::vector<App> apps;
  // Six apps fill one page of four and leave two for the second, so both a full and a partly
  // filled page are tested.
  for (int i = 0; i < 6; ++i) apps.push_back({"app.n" + std::to_string(i), "/p" + std::to_string(i) + ".png", "App " + std::to_string(i)});
  for (const App& a : apps) server.serve(a.url, png({200, 100, 50}));
  write("Mirelo_MoreApps.json", descriptor(1, apps));
  h.load_fixture("[" + hub_json() + R"(, {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "world_camera": "@cam"}], "children": [
        {"prefab": "more_apps_page", "id": "page", "active": true}]}])");
  ASSERT_TRUE(run_until([&] { return exists("MoreAppIcon_5.png"); }));
  run_for(0.2);
  // Unlike rows() above, this skips inactive rows and those being destroyed, because paging is
  // about what the player can see.
  auto visible_rows = [&] {
    std::vector<std::string> names;
    for (auto* row : h.find("AppRows")->transform().children())
      if (row->active_self() && !row->is_destroying()) names.push_back(row->get_component_in_children<engine::ui::Text>()->text);
    return names;
  };
  EXPECT_EQ(visible_rows(), (std::vector<std::string>{"App 0", "App 1", "App 2", "App 3"}));
  h.tap("NextApps");
  EXPECT_EQ(visible_rows(), (std::vector<std::string>{"App 4", "App 5"}));
  // A second tap on the last page must change nothing: it neither empties the list nor wraps
  // around to "App 0".
  h.tap("NextApps");  // no page past the last
  EXPECT_EQ(visible_rows(), (std::vector<std::string>{"App 4", "App 5"}));
  // A row's button asks the parental gate first: a child's tap beside it opens nothing.
  engine::Config::set(nlohmann::json::object());
  // The page still shows "App 4" and "App 5", so this button belongs to "App 4". That is why the
  // link checked further down ends in app.n4.
  h.tap("AppGet");  // the first visible row's button
  ASSERT_TRUE(game::ParentalGate::is_open());
  // A tap away from the keys closes the gate. It must not count as an answer, so no link may have
  // been opened.
  h.tap(glm::vec2(40, 1040));
  EXPECT_FALSE(game::ParentalGate::is_open());
  EXPECT_TRUE(h.links->opened.empty());
  h.tap("AppGet");
  // The answer is read from the open gate and typed digit by digit, so the test works whatever the
  // question is. The gate has to be open here, which is why the row's button is tapped again
  // first.
  for (char c : std::to_string((*game::ParentalGate::instance)->expected_answer())) h.tap(std::string("Key") + c);
  h.tap("KeyOK");
  ASSERT_EQ(h.links->opened.size(), 1u);
  EXPECT_EQ(h.links->opened[0], "https://play.google.com/store/apps/details?id=app.n4");
  h.tap("CloseMoreApps");
  // Hidden objects are not found, so an empty result means that the page is closed.
  EXPECT_FALSE(h.find("MoreAppsPage"));
}

}  // namespace
}  // namespace promo_test
