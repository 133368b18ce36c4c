// The descriptor format and the video promo's refresh cycle: first download, the "Version" rule,
// and what happens to the cached videos.

#include "game/crosspromo/PromoDescriptor.h"
#include "game/crosspromo/PromoFiles.h"
#include "game/crosspromo/VideoPromo.h"
#include "PromoFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace promo_test {
namespace {

using game::VideoPromo;
using game::crosspromo::parse_descriptor;

// `AppsCount` counts the entries as listed, while `Items` holds what is left without the running
// app. The first case lists two apps, one of them the running one, and so expects 2 and 1; the
// last lists just the running app and expects 1 and 0.
TEST(Descriptor, ReadsVersionAndAppsAndLeavesTheRunningAppOut) {
  engine::log::Capture log;
  struct Case {
    const char* json;
    int version;
    int count;
    int items;
  };
  const Case cases[] = {
      {R"({"Version": 4, "AppsList-Android": [{"AppTitle": "A", "IconUrl": "http://x/a", "Id": "a.b"},
           {"AppTitle": "Me", "IconUrl": "http://x/m", "Id": "org.playrooms.game"}]})", 4, 2, 1},
      {R"({"AppsList-Android": []})", 0, 0, 0},                         // no version: 0
      {R"({"Version": "7", "AppsList-Android": []})", 0, 0, 0},         // a version as text: 0
      {R"({"Version": 2, "AppsList-iOS": [{"Id": "x"}]})", 2, 0, 0},     // only the Android list counts
      {R"({"Version": 3, "AppsList-Android": [{"Id": "org.playrooms.game"}]})", 3, 1, 0},
  };
  for (const Case& c : cases) {
    const auto d = parse_descriptor(c.json, "org.playrooms.game", "Gif Ads: Json parse error", false);
    ASSERT_TRUE(d) << c.json;
    EXPECT_EQ(d->Version, c.version) << c.json;
    EXPECT_EQ(d->AppsCount, c.count) << c.json;
    EXPECT_EQ(static_cast<int>(d->Items.size()), c.items) << c.json;
  }
  EXPECT_TRUE(log.contains("result.version 4"));
  // A missing version, a version given as text and a missing Android list are all accepted
  // quietly: they give zeros, not errors.
  EXPECT_EQ(log.count(engine::log::Level::error), 0);
}

TEST(Descriptor, RefusesMalformedDocumentsWithTheHandlersError) {
  // Sixty-five short entries with valid Ids stay far below the size of `huge`, so it is their
  // number that gets this document refused.
  std::string many = R"({"Version": 1, "AppsList-Android": [)";
  for (int i = 0; i < 65; ++i) many += std::string(i ? "," : "") + R"({"Id": "app)" + std::to_string(i) + "\"}";
  many += "]}";
  // The brackets balance, so this is valid JSON nested 5,000 levels deep. It has to end in the
  // same logged error as the others and not in an exhausted stack.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  const std::string huge = R"({"Version": 1, "pad": ")" + std::string(300'000, 'x') + "\"}";
  const std::string cases[] = {
      "garbage", R"({"Version": 2, "AppsList-Android": [)", R"({"Version": 2, "AppsList-Android": {"Id": "x"}})",
      R"({"Version": 2, "AppsList-Android": [{"AppTitle": "no id"}]})", R"({"Version": 2, "AppsList-Android": [7]})",
      R"([1, 2])", many, deep, huge,
  };
  for (const std::string& json : cases) {
    // A fresh capture for each document ties the count of exactly one error to that document
    // alone.
    engine::log::Capture log;
    EXPECT_FALSE(parse_descriptor(json, "org.playrooms.game", "NativeAds: Json parse error", false)) << json.substr(0, 80);
    EXPECT_EQ(log.count(engine::log::Level::error, "NativeAds: Json parse error"), 1) << json.substr(0, 80);
  }
  engine::log::Capture log;
  // With the last argument true, the expected line carries the parser's own exception text after
  // the handler's prefix.
  EXPECT_FALSE(parse_descriptor("nope", "x", "SelfCrossPromo: Json parse error", true));
  EXPECT_TRUE(log.contains(engine::log::Level::error, "SelfCrossPromo: Json parse error [json.exception.parse_error"));
}

// The tests set up the cache and the server first, then call start_loader(), then wait with
// finished(). That order matters because the loader starts its work from the loaded scene.
class VideoLoader : public PromoTest {
 protected:
  void start_loader() {
    h.load_fixture("[" + hub_json() + R"(, {"id": "loader", "name": "GifLoader", "components": [
        {"type": "GifCrossPromotionHandler_Kiv", "SplashLoadCrossPromotion": true, "logOn": true}]}])");
  }
  // Either outcome ends the wait, and a line already in the log ends it at once. A test that waits
  // a second time therefore has to clear the log in between. False means that neither line came in
  // time.
  bool finished() {
    return run_until([&] { return h.log().contains("List size") || h.log().contains("Json parse error"); });
  }
  // The running app sits in the middle on purpose, so that leaving it out shifts the number of the
  // app behind it.
  void serve_apps(int version) {
    server.serve("/gif.json", descriptor(version, {{"app.red", "/red.mp4", "Red"},
                                                   {"org.playrooms.game", "/me.mp4", "Me"},
                                                   {"app.green", "/green.mp4", "Green"}}));
  }
  void SetUp() override {
    PromoTest::SetUp();
    server.serve_file("/red.mp4", video("red_blue.mp4"));
    server.serve_file("/green.mp4", video("green.mp4"));
  }
};

TEST_F(VideoLoader, FirstRunStoresTheDescriptorAsDownloadedAndOneVideoPerOtherApp) {
  serve_apps(1);
  start_loader();
  ASSERT_TRUE(finished());
  // The stored text is compared with the whole download, so the running app's entry stays in the
  // file even though parsing leaves it out.
  EXPECT_EQ(read("Mirelo_GifData.json"), descriptor(1, {{"app.red", "/red.mp4", "Red"},
                                                        {"org.playrooms.game", "/me.mp4", "Me"},
                                                        {"app.green", "/green.mp4", "Green"}}));
  // Videos are numbered after the running app has been dropped: green is third in the descriptor
  // but gets number 1.
  EXPECT_EQ(files(), (std::vector<std::string>{"Mirelo_GifData.json", "NativeGifAds_0.mp4", "NativeGifAds_1.mp4"}));
  EXPECT_EQ(server.hits("/me.mp4"), 0);
  ASSERT_TRUE(*VideoPromo::videoLinks);
  EXPECT_EQ((*VideoPromo::videoLinks)->size(), 2u);
  EXPECT_EQ(VideoPromo::imagesList->size(), 2u);
  // This report is logged at error level on a successful run too, so a count of errors has to
  // allow for it.
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "List size 2"));
  EXPECT_TRUE(h.log().contains("NativeAds: First time file load"));
  EXPECT_FALSE(*VideoPromo::isLooding);
}

TEST_F(VideoLoader, OnlyAStrictlyGreaterVersionReplacesTheCache) {
  struct Case {
    int served;
    bool replaced;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.served);
    // The previous round's scene has to go before the cache files are rewritten, and its log lines
    // too, or finished() would return on the old "List size".
    engine::World::get().clear();
    h.log().clear();
    const std::string cached = descriptor(2, {{"app.red", "/red.mp4", "Red"}, {"app.green", "/green.mp4", "Green"}});
    write("Mirelo_GifData.json", cached);
    write("NativeGifAds_0.mp4", read_fixture("red_blue.mp4"));
    write("NativeGifAds_1.mp4", read_fixture("green.mp4"));
    // The server's counters run on through the rounds, so each round compares against its own
    // starting value.
    const int media_before = server.hits("/red.mp4") + server.hits("/green.mp4");
    serve_apps(c.served);
    start_loader();
    ASSERT_TRUE(finished());
    EXPECT_EQ(read("Mirelo_GifData.json") != cached, c.replaced);
    // A newer descriptor fetches both videos again, although files with the same numbers and
    // content are already there. With version 1 or 2 against the cached 2, no video is requested.
    EXPECT_EQ(server.hits("/red.mp4") + server.hits("/green.mp4") - media_before, c.replaced ? 2 : 0);
    EXPECT_EQ(h.log().contains("NativeAds: Downloaded version is not new."), !c.replaced);
    EXPECT_EQ((*VideoPromo::videoLinks)->size(), 2u);
  }
}

TEST_F(VideoLoader, AnUnparsableCacheIsReplacedByTheDownload) {
  write("Mirelo_GifData.json", "{ broken");
  serve_apps(1);
  start_loader();
  ASSERT_TRUE(finished());
  // The first wait ends on the error that the broken cache causes. Clearing the log makes the
  // second one last until the download has been processed.
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Gif Ads: Json parse error"));
  h.log().clear();
  ASSERT_TRUE(finished());
  EXPECT_TRUE(exists("NativeGifAds_0.mp4"));
  EXPECT_NE(read("Mirelo_GifData.json"), "{ broken");
}

TEST_F(VideoLoader, ASlowPingUsesTheCacheAndA69MillisecondPingDownloads) {
  for (const int ms : {70, 69}) {
    SCOPED_TRACE(ms);
    engine::World::get().clear();
    h.log().clear();
    h.pinger->reply_ms = ms;
    serve_apps(1);
    const int before = server.hits("/gif.json");
    start_loader();
    // A fixed second instead of finished(), because what the 70 ms round has to show is that no
    // request is made.
    run_for(1.0);
    EXPECT_EQ(server.hits("/gif.json") - before, ms == 69 ? 1 : 0);
  }
}

TEST_F(VideoLoader, WithoutAnAddressTheCacheIsShownAndNothingIsAskedFor) {
  gif_link = "none";
  write("Mirelo_GifData.json", descriptor(2, {{"app.red", "/red.mp4", "Red"}}));
  write("NativeGifAds_0.mp4", read_fixture("red_blue.mp4"));
  start_loader();
  ASSERT_TRUE(finished());
  EXPECT_EQ((*VideoPromo::videoLinks)->size(), 1u);
  // With "none" as the address not even the ping is sent, so a slow reply cannot be what held the
  // download back.
  EXPECT_EQ(h.pinger->addresses.size(), 0u);
  EXPECT_EQ(server.total_hits(), 0);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 1);  // "List size 1", the promo's own report
}

TEST(PromoFiles, AKilledWriteLeavesTheOldFileWhole) {
  const auto dir = std::filesystem::temp_directory_path() / ("promo-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "Mirelo_GifData.json";
  const std::string old_text = "{\"Version\": 1}";
  // The temporary stream closes at the end of this statement, so the old text is in the file, and
  // not in a buffer the child would inherit, before the fork.
  std::ofstream(file) << old_text;
  // 64 MiB makes it likely that the write is still under way when the kill arrives.
  const std::string big(64 * 1024 * 1024, 'n');
  const pid_t child = ::fork();
  // The child leaves through _exit, so it neither runs the test program's exit handlers nor goes
  // on with the remaining tests.
  if (child == 0) {
    std::string why;
    game::crosspromo::write_file_atomic(file, big.data(), big.size(), why);
    ::_exit(0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  ::kill(child, SIGKILL);
  // Waiting makes sure that the child is gone before the file is read. If it had already finished,
  // its process id stays reserved until this call, so the kill cannot have hit another process.
  int status = 0;
  ::waitpid(child, &status, 0);
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string now = ss.str();
  // The kill may land before, during or after the write, so the old text and the complete new one
  // are both right. Anything in between is a torn file. Just the size is printed, as the content
  // can be 64 MiB.
  EXPECT_TRUE(now == old_text || now.size() == big.size()) << now.size();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace promo_test
