// What the promos refuse: broken transfers, malformed or oversized descriptors and media that are
// not what they claim. The game goes on, the cache and its media stay as they were, nothing is
// written outside the data folder, and the log says what was refused.

#include "game/crosspromo/VideoPromo.h"
#include "PromoFixture.h"

namespace promo_test {
namespace {

using game::VideoPromo;

// A row travels like this: `arrange` changes the ready fixture before the scene is loaded, and
// `words` is the log text that ends the wait. The checks after that are the same for all rows, so
// a new way to fail needs just a row here.
struct BadDescriptor {
  const char* name;
  std::function<void(PromoTest&)> arrange;
  const char* words;  // in some log line
};

class BadDescriptorTest : public PromoTest, public ::testing::WithParamInterface<BadDescriptor> {};

TEST_P(BadDescriptorTest, LeavesTheCacheAndItsVideosUntouched) {
  // The cached version is 5 while the bad bodies claim 9, so a body with a numeric version cannot
  // be turned away merely for being old. What stops it has to be the fault that its row describes.
  const std::string cached = descriptor(5, {{"app.red", "/red.mp4", "Red"}});
  write("Mirelo_GifData.json", cached);
  write("NativeGifAds_0.mp4", read_fixture("red_blue.mp4"));
  server.serve_file("/red.mp4", video("red_blue.mp4"));
  GetParam().arrange(*this);
  // The scene text is built after `arrange` has run, because a row may change `gif_link` and not
  // just the server's replies.
  h.load_fixture("[" + hub_json() + R"(, {"id": "loader", "name": "GifLoader", "components": [
      {"type": "GifCrossPromotionHandler_Kiv", "SplashLoadCrossPromotion": true, "logOn": true}]}])");
  ASSERT_TRUE(run_until([&] { return h.log().contains(GetParam().words); }, 15)) << GetParam().name;
  // The awaited log line can come before the handler is done. The extra half second gives a late
  // write or a video request time to show up in the checks below.
  run_for(0.5);
  EXPECT_EQ(read("Mirelo_GifData.json"), cached);
  EXPECT_EQ(read("NativeGifAds_0.mp4"), read_fixture("red_blue.mp4"));
  // Comparing the whole listing also catches leftovers, such as a partly written download under
  // another name.
  EXPECT_EQ(files(), (std::vector<std::string>{"Mirelo_GifData.json", "NativeGifAds_0.mp4"}));
  EXPECT_EQ(server.hits("/red.mp4"), 0);
}

// Builds well-formed JSON in which each entry has its Id, so neither syntax nor a missing field
// can be the ground for refusal. An entry takes at least 64 characters, which makes about 680,000
// in all, and the row that uses it expects the size cap message.
std::string many_apps() {
  std::string s = R"({"Version": 9, "AppsList-Android": [)";
  for (int i = 0; i < 10'000; ++i) s += std::string(i ? "," : "") + R"({"AppTitle": "A", "IconUrl": "http://127.0.0.1/x", "Id": "app)" + std::to_string(i) + "\"}";
  return s + "]}";
}

// "VersionAsText" is the odd one out: a version given as text counts as 0, and 0 is not greater
// than the cached 5, so the download ends as "not new" instead of as a parse error. The names
// become test name suffixes, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, BadDescriptorTest,
    ::testing::Values(
        BadDescriptor{"NotFound", [](PromoTest& t) { t.server.fail("/gif.json", 404); }, "HTTP error 404"},
        BadDescriptor{"Refused", [](PromoTest& t) { t.gif_link = "http://127.0.0.1:1/gif.json"; }, "127.0.0.1:1/gif.json"},
        BadDescriptor{"Stalled", [](PromoTest& t) { t.server.stall("/gif.json", 3000); }, "imed out"},
        BadDescriptor{"OverTheCap", [](PromoTest& t) { t.server.serve("/gif.json", "{\"Version\": 9, \"x\": \"" + std::string(300'000, 'x') + "\"}"); },
                      "larger than the size cap"},
        BadDescriptor{"RedirectLoop", [](PromoTest& t) { t.server.redirect_loop("/gif.json"); }, "redirects"},
        BadDescriptor{"Garbage", [](PromoTest& t) { t.server.serve("/gif.json", "<html>503</html>"); }, "Gif Ads: Json parse error"},
        BadDescriptor{"Truncated", [](PromoTest& t) { t.server.serve("/gif.json", R"({"Version": 9, "AppsList-Android": [{"Id": )"); },
                      "Gif Ads: Json parse error"},
        BadDescriptor{"VersionAsText", [](PromoTest& t) { t.server.serve("/gif.json", R"({"Version": "9", "AppsList-Android": [{"Id": "app.x", "IconUrl": "http://127.0.0.1/x"}]})"); },
                      "NativeAds: Downloaded version is not new."},
        BadDescriptor{"ListNotAList", [](PromoTest& t) { t.server.serve("/gif.json", R"({"Version": 9, "AppsList-Android": "apps"})"); },
                      "Gif Ads: Json parse error"},
        BadDescriptor{"ItemWithoutId", [](PromoTest& t) { t.server.serve("/gif.json", R"({"Version": 9, "AppsList-Android": [{"AppTitle": "X", "IconUrl": "http://127.0.0.1/x"}]})"); },
                      "has no \"Id\""},
        BadDescriptor{"TenThousandApps", [](PromoTest& t) { t.server.serve("/gif.json", many_apps()); }, "size cap"}),
    [](const auto& info) { return std::string(info.param.name); });

class BadMedia : public PromoTest {};

TEST_F(BadMedia, VideosThatAreNotPlayableAreRefusedAndNothingIsKept) {
  server.serve_file("/garbage.mp4", video("garbage.mp4"));
  server.serve_file("/sound.mp4", video("no_video.mp4"));
  server.serve_file("/good.mp4", video("green.mp4"));
  // Unlike a bad descriptor, a bad video costs just its own entry. The two bad ones come first to
  // show that the third is still fetched.
  server.serve("/gif.json", descriptor(1, {{"app.garbage", "/garbage.mp4", "G"}, {"app.sound", "/sound.mp4", "S"},
                                           {"app.good", "/good.mp4", "Good"}}));
  h.load_fixture("[" + hub_json() + R"(, {"id": "loader", "name": "GifLoader", "components": [
      {"type": "GifCrossPromotionHandler_Kiv", "SplashLoadCrossPromotion": true}]}])");
  ASSERT_TRUE(run_until([&] { return h.log().contains("List size"); }));
  // The file number is the app's place in the list, so the good video stays number 2 although 0
  // and 1 were refused. The list in memory has no such gaps: there the same app is at index 0.
  EXPECT_EQ(files(), (std::vector<std::string>{"Mirelo_GifData.json", "NativeGifAds_2.mp4"}));
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "video of app 0 refused: not a playable video"));
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "video of app 1 refused: not a playable video: no video stream"));
  ASSERT_TRUE(*VideoPromo::videoLinks);
  ASSERT_EQ((*VideoPromo::videoLinks)->size(), 1u);
  EXPECT_EQ((*VideoPromo::videoApps)[0].bundleId, "app.good");
}

TEST_F(BadMedia, PicturesThatAreNotPngsOrTooLargeAreRefusedAndNothingIsKept) {
  // A PNG header declaring 100,000 x 100,000 pixels, with nothing behind it.
  std::string huge = png({1, 2, 3});
  // Width and height as big-endian 32-bit numbers: 0x000186a0 is 65,536 + 34,464 = 100,000.
  const unsigned char dims[8] = {0x00, 0x01, 0x86, 0xa0, 0x00, 0x01, 0x86, 0xa0};
  // Offset 16 skips the 8-byte PNG signature, the 4-byte chunk length and the 4-byte "IHDR" type.
  // Eight bytes replace eight, so nothing after them moves.
  huge.replace(16, 8, reinterpret_cast<const char*>(dims), 8);
  server.serve("/huge.png", huge);
  server.serve("/text.png", "<html>not a picture</html>");
  server.serve("/good.png", png({9, 200, 9}));
  server.serve("/self.json", descriptor(1, {{"app.huge", "/huge.png", "H"}, {"app.text", "/text.png", "T"},
                                            {"app.good", "/good.png", "Good"}}));
  h.load_fixture("[" + hub_json() + R"(, {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "promo", "name": "SelfPromo", "components": [{"type": "SelfCrossPromotionHandler", "SplashLoadCrossPromotion": true}]}]}])");
  ASSERT_TRUE(run_until([&] { return server.hits("/good.png") == 1; }));
  // A hit proves that the last picture was asked for, not that it has been stored, hence the short
  // extra run.
  run_for(0.3);
  EXPECT_EQ(files(), (std::vector<std::string>{"Mirelo_SelfCrossPromo.json", "SelfCrossPromo_2.png"}));
  EXPECT_TRUE(h.log().contains("picture of app 0 refused: PNG of 100000 x 100000 pixels is over the limit of 2048"));
  EXPECT_TRUE(h.log().contains("picture of app 1 refused: not a PNG file"));
  // Two errors for three apps: the good picture must not add one. The text is matched letter for
  // letter, so its spelling has to follow the handler's.
  EXPECT_EQ(h.log().count(engine::log::Level::error, "SelfCrossPromo: Failded to load image"), 2);
}

}  // namespace
}  // namespace promo_test
