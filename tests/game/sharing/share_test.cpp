/*
 * Follows a shared picture from the button press to the file on disk and the share sheet. The
 * fixture installs fake services, fixes the wall clock and loads a small screen from a string, so
 * the file name, the text and the colours are known beforehand. share() makes one whole pass:
 * click, answer the parental gate, then run frames while the picture is taken and handed over. The
 * tests then read the fakes' records, the data folder, the log and the decoded pixels.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <fstream>

#include "Harness.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Register.h"
#include "game/sharing/GeneralScript.h"
#include "game/shell/ParentalGate.h"
#include "game/sharing/ToastMessage.h"
#include "services/Runtime.h"
#include "services/fakes/FakeServices.h"

namespace {

using game::GeneralScript;

// A drawn screen with a share button that leaves itself and a "Hidden" object out of the picture.
constexpr const char* screen = R"([
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "transform": {"pos": [0, 0, -10]},
   "components": [{"type": "Camera", "background_color": [0.2, 0.3, 0.9]}]},
  {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "world_camera": "@cam"}],
   "children": [
     {"id": "bg", "name": "Backdrop", "transform": {"size": [1920, 1080]}, "components": [{"type": "Image", "color": [0.9, 0.2, 0.2]}]},
     {"id": "keep", "name": "Keep", "transform": {"pos": [300, 0], "size": [200, 200]}, "components": [{"type": "Image", "color": [0.1, 0.8, 0.2]}]},
     {"id": "hidden", "name": "Hidden", "active": false, "transform": {"pos": [0, 300], "size": [200, 200]}, "components": [{"type": "Image", "color": [1, 1, 0]}]},
     {"id": "share", "name": "Share", "transform": {"pos": [-600, -300], "size": [150, 150]},
      "components": [{"type": "Image", "color": [0.1, 0.1, 0.1], "raycast_target": true},
                     {"type": "Button", "on_click": {"target": "@share", "call": "ShareScreenScript_Kiv.ShareScreenShot"}},
                     {"type": "ShareScreenScript_Kiv", "hideWhileCapturing": ["@share", "@hidden"]}]}]},
  {"id": "sharer", "name": "Sharer", "components": [{"type": "GeneralScript"}]},
  {"id": "hub", "name": "AdsManager", "components": [{"type": "AssignAdIds_Kiv", "textToShare": "Look at my room!", "veltoId": "v"}]}
])";

class Sharing : public ::testing::Test {
 protected:
  testing_support::Harness h{testing_support::HarnessOptions{{}, true, {0, 0}}};
  // Borrowed pointers: SetUp moves the fakes into the installed services, which own them from then
  // on.
  services::fakes::FakeShareSheet* sheet = nullptr;
  services::fakes::FakeToasts* toasts = nullptr;
  engine::Ref<engine::SceneObject> hidden;

  void SetUp() override {
    game::register_all();
    services::Services::Overrides o;
    auto s = std::make_unique<services::fakes::FakeShareSheet>();
    auto t = std::make_unique<services::fakes::FakeToasts>();
    auto r = std::make_unique<services::fakes::FakeRemoteSettings>();
    sheet = s.get();
    toasts = t.get();
    o.share_sheet = std::move(s);
    o.toasts = std::move(t);
    o.remote_settings = std::move(r);
    services::ServiceConfig config;
    config.data_dir = h.data_dir();
    config.network = services::NetworkState::offline;
    services::install(std::make_unique<services::Services>(config, std::move(o)));
    game::set_wall_clock([] { return game::from_local({2024, 3, 5, 14, 7, 9}); });
    const auto roots = h.load_fixture(screen);
    // The object starts inactive, so the search has to include inactive ones. roots[1] is the
    // canvas, the second root in the screen's list.
    for (auto* image : roots[1]->get_components_in_children<engine::ui::Image>(true))
      if (image->object().name() == "Hidden") hidden = &image->object();
    h.frames(2);
  }
  void TearDown() override {
    // The scene goes first, while the services are still installed for anything its objects do on
    // the way out.
    engine::World::get().clear();
    services::stop();
  }
  // The name follows from the clock set in SetUp: 2024, 3, 5, then 14, 7, 9. The clock stands
  // still, so every share in a test aims at this same path.
  std::filesystem::path picture() const { return h.data_dir() / "Tamsford" / "TempImages202435_1479.png"; }
  // A press on Share, then a grown-up's answer to the gate.
  void share() {
    h.find("Share")->get<engine::ui::Button>().click();
    h.frame();
    ASSERT_TRUE(game::ParentalGate::is_open());
    // The click alone must share nothing: the sheet still holds only the requests of earlier
    // passes.
    EXPECT_TRUE(sheet->requests.size() == shares_before());
    game::ParentalGate& gate = **game::ParentalGate::instance;
    // The answer is typed digit by digit from the left, so 42 would be sent as 4 and then 2.
    for (char c : std::to_string(gate.expected_answer())) gate.Digit(c - '0');
    gate.Submit();
    h.frames(3);
    ++shares_;
  }
  std::size_t shares_before() const { return shares_; }
  // Counts finished passes of share(), for comparison with the sheet's requests at the next one. A
  // test that clears the requests must set this back to 0 as well.
  std::size_t shares_ = 0;
};

TEST(PictureName, DatesGiveNamesWithoutLeadingZeros) {
  struct Case {
    game::LocalDateTime t;
    const char* name;
  };
  // Single digits stay single, so 9:05:03 ends in 953, and midnight still prints one zero for each
  // part, 000.
  for (const Case& c : {Case{{2024, 3, 5, 14, 7, 9}, "202435_1479"}, Case{{2025, 1, 1, 9, 5, 3}, "202511_953"},
                        Case{{2024, 12, 31, 23, 59, 59}, "20241231_235959"}, Case{{2026, 10, 1, 0, 0, 0}, "2026101_000"}}) {
    EXPECT_EQ(GeneralScript::file_name_by_date(c.t), c.name);
  }
}

TEST_F(Sharing, TheShareButtonWritesTheFullFrameWithoutItselfAndSharesItWithTheText) {
  share();
  ASSERT_TRUE(std::filesystem::exists(picture()));
  ASSERT_EQ(sheet->requests.size(), 1u);
  EXPECT_EQ(sheet->requests[0].text, "Look at my room!");
  EXPECT_EQ(sheet->requests[0].files, std::vector<std::string>{picture().string()});
  EXPECT_TRUE(h.find("Share")->active_self());    // shown again after the picture
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->active_self());  // it was hidden before, so it stays hidden

  int w = 0, hgt = 0, channels = 0;
  // The final 0 asks for the channels as stored, so the count of 3 below describes the file itself
  // and not a conversion.
  unsigned char* png = stbi_load(picture().c_str(), &w, &hgt, &channels, 0);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(hgt, 1080);
  EXPECT_EQ(channels, 3);  // RGB, no alpha
  // The picture is the frame as drawn with the button hidden.
  h.find("Share")->set_active(false);
  h.frame();
  const engine::Image frame = h.capture();
  // Sizes must match first, because std::equal reads as many bytes from png as the frame has.
  ASSERT_EQ(frame.pixels().size(), static_cast<std::size_t>(w) * hgt * 3);
  EXPECT_TRUE(std::equal(frame.pixels().begin(), frame.pixels().end(), png));
  // Rows are stored from the top, so y is flipped: y_up 240 in a picture 1080 high is row 839.
  const auto at = [&](int x, int y_up) {  // y from the bottom
    const unsigned char* p = png + ((hgt - 1 - y_up) * w + x) * 3;
    return engine::Rgb8{p[0], p[1], p[2]};
  };
  // Positions count from the centre of the 1920 by 1080 canvas: the button at (-600, -300) lands
  // on (360, 240), and the kept square at (300, 0) on (1260, 540).
  EXPECT_EQ(at(360, 240), frame.get_pixel(360, 1080 - 1 - 240));  // where the button was: the backdrop
  EXPECT_GT(at(360, 240).r, 200);
  EXPECT_GT(at(1260, 540).g, 180);  // the kept square
  // Freed only now, since at() reads from this buffer.
  stbi_image_free(png);
}

TEST_F(Sharing, TwoSharesInOneSecondReplaceThePictureAndOfferOnlyTheNewOne) {
  share();
  share();
  std::size_t files = 0;
  // Each true adds one, so this counts the regular files. The clock has not moved, so both shares
  // used one name and the second picture took the first one's place.
  for (const auto& e : std::filesystem::directory_iterator(h.data_dir() / "Tamsford")) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
  ASSERT_EQ(sheet->requests.size(), 2u);
  EXPECT_EQ(sheet->requests[1].files.size(), 1u);
}

TEST_F(Sharing, APictureThatCannotBeWrittenLogsAnErrorAndSharesNothing) {
  // A plain file now holds the folder's name, so the folder cannot be made. The temporary stream
  // closes at the end of the statement, before the share begins.
  std::ofstream(h.data_dir() / "Tamsford") << "a file where the folder should be";
  share();
  EXPECT_TRUE(sheet->requests.empty());
  EXPECT_EQ(h.log().count(engine::log::Level::error, "Tamsford"), 1);
  // The button must come back even when the picture fails.
  EXPECT_TRUE(h.find("Share")->active_self());
}

// Links planted for the picture folder or the picture itself are moved aside: nothing is written
// through them, and the picture is made in the data folder.
TEST_F(Sharing, LinksWhereThePictureGoesAreNotFollowed) {
  for (const bool folder_link : {true, false}) {
    SCOPED_TRACE(folder_link ? "the folder is a link" : "the picture is a link");
    // The suffix is added to the text of the path, which makes a sibling of the data folder and
    // not something inside it.
    const std::filesystem::path outside = h.data_dir().string() + "-outside";
    std::filesystem::remove_all(outside);
    std::filesystem::remove_all(h.data_dir() / "Tamsford");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "kept.png") << "outside";
    if (folder_link) {
      std::filesystem::create_directory_symlink(outside, h.data_dir() / "Tamsford");
    } else {
      std::filesystem::create_directories(h.data_dir() / "Tamsford");
      std::filesystem::create_symlink(outside / "kept.png", picture());
    }
    sheet->requests.clear();
    shares_ = 0;
    share();
    // symlink_status looks at the entry itself, so a link still standing in the picture's place
    // would fail here even if it led to a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(picture())));
    std::size_t outside_files = 0;
    for (const auto& e : std::filesystem::directory_iterator(outside)) outside_files += e.exists();
    // A picture written through the folder link would show up as a second entry; one written
    // through the picture link would change the text checked below.
    EXPECT_EQ(outside_files, 1u);
    std::ifstream in(outside / "kept.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
    EXPECT_EQ(sheet->requests.size(), 1u);
    std::filesystem::remove_all(outside);
  }
}

TEST_F(Sharing, AShareSheetThatFailsLeavesTheGameRunning) {
  // The fake still records a request that it then fails, which is why two shares leave two
  // requests.
  sheet->succeeds = false;
  share();
  EXPECT_TRUE(std::filesystem::exists(picture()));
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "the share sheet could not be opened"));
  h.frames(5);
  share();
  EXPECT_EQ(sheet->requests.size(), 2u);
}

TEST_F(Sharing, ToastsShowAndKeepTheirText) {
  // The shared screen has no ToastMessage, so this test loads one before reaching for the
  // instance.
  h.load_fixture(R"([{"id": "t", "name": "Toasts", "components": [{"type": "ToastMessage"}]}])");
  h.frame();
  (*game::ToastMessage::Instance)->ShowToastMessage("Well done!");
  EXPECT_EQ((*game::ToastMessage::Instance)->toastString, "Well done!");
  ASSERT_FALSE(toasts->history.empty());
  EXPECT_EQ(toasts->history.back().text, "Well done!");
  EXPECT_EQ(toasts->history.back().length, services::ToastLength::short_toast);
}

}  // namespace
