#include <gtest/gtest.h>

#include <random>
#include <string>

#include "GameHarness.h"
#include "PressableCheck.h"
#include "engine/app/Config.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Camera.h"
#include "game/Register.h"
#include "game/memory/RoomMemory.h"
#include "game/shell/BgSoundController.h"
#include "game/shell/GrownUpPrompts.h"
#include "game/shell/MainMenuButtons_Kiv.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/PopupHandler_Kiv.h"
#include "services/Runtime.h"

namespace {

using engine::SceneManager;
using engine::Settings;

// The real splash, main menu and selection, with the stored settings kept across "restarts"
// (everything in the world and every class-wide value dropped, as when the game is started again).
class Panels : public ::testing::Test {
 protected:
  testing_support::GameHarness h;

  void start_game() {
    ASSERT_TRUE(h.load_scene("splash"));
    h.frame();
  }
  void restart() {
    h.restart();
    start_game();
  }
  void open_menu() {
    SceneManager::load_scene("main menu");
    h.frames(2);
    ASSERT_EQ(SceneManager::active_scene_name(), "main menu");
    h.advance(game::prompt_calm_seconds + 0.1);  // a prompt due now shows at the first calm moment
  }
  void open_selection() {
    SceneManager::load_scene("Selection");
    h.frames(2);
    ASSERT_EQ(SceneManager::active_scene_name(), "Selection");
    h.advance(game::prompt_calm_seconds + 0.1);
  }
  bool shown(const char* name) { return h.find(name) != nullptr; }
  game::MainMenuButtons_Kiv& menu() { return h.find("MenuController")->get<game::MainMenuButtons_Kiv>(); }
  // Types the gate's answer as a grown-up does, then OK.
  void answer_gate(int offset = 0) {
    ASSERT_TRUE(game::ParentalGate::is_open());
    const std::string digits = std::to_string((*game::ParentalGate::instance)->expected_answer() + offset);
    for (char c : digits) h.tap(std::string("Key") + c);
    h.tap("KeyOK");
  }
  void TearDown() override { engine::Config::set(nlohmann::json::object()); }
};

TEST_F(Panels, ConsentOnFirstStartHoldsTheBackKeyAndNoSecondPanelOpensOverIt) {
  start_game();
  open_menu();
  EXPECT_TRUE(shown("GDPRPanel"));
  EXPECT_TRUE(menu().ispanel);
  // The consent panel must be answered: the back key neither closes it nor opens a panel over it.
  h.key("escape");
  h.key("escape");
  EXPECT_TRUE(shown("GDPRPanel"));
  EXPECT_FALSE(shown("RateUsPanel"));
  EXPECT_FALSE(shown("ExitPanel"));
  h.tap("CloseGDPRPanel");
  EXPECT_FALSE(shown("GDPRPanel"));
  EXPECT_EQ(Settings::get_int("privacy"), 1);
  EXPECT_TRUE(menu().ispanel);  // stays set: the next back press only clears it
  h.key("escape");
  EXPECT_FALSE(menu().ispanel);
  EXPECT_FALSE(shown("RateUsPanel"));
  h.key("escape");  // not rated yet, so the rate-us panel
  EXPECT_TRUE(menu().ispanel);
  EXPECT_TRUE(shown("RateUsPanel"));
  h.key("escape");  // closes the top panel only
  EXPECT_FALSE(shown("RateUsPanel"));
  EXPECT_FALSE(menu().ispanel);
  h.key("escape");
  h.tap("ClosePanel");
  EXPECT_FALSE(shown("RateUsPanel"));
  EXPECT_FALSE(menu().ispanel);

  // Once rated, the back key offers the exit panel; its exit button quits.
  Settings::set_int("AppRate", 1);
  open_menu();
  EXPECT_FALSE(shown("GDPRPanel"));
  h.key("escape");
  EXPECT_TRUE(shown("ExitPanel"));
  h.tap("ExitApplication");
  EXPECT_TRUE(services::current().quit_requested());
}

TEST_F(Panels, EachPanelConsultsOnlyItsOwnFlag) {
  struct Case {
    int privacy, policy;
    bool consent_shown, privacy_panel_shown;
  };
  for (Case c : {Case{0, 0, true, true}, Case{1, 0, false, true}, Case{0, 1, true, false}, Case{1, 1, false, false}}) {
    Settings::set_int("privacy", c.privacy);
    Settings::set_int("PrivacyPolicy", c.policy);
    restart();
    open_menu();
    EXPECT_EQ(shown("GDPRPanel"), c.consent_shown) << c.privacy << c.policy;
    EXPECT_EQ(shown("PrivacyPanel"), c.privacy_panel_shown) << c.privacy << c.policy;
  }
  // Closing the consent panel stores "privacy" only; accepting the privacy panel "PrivacyPolicy" only.
  Settings::delete_all();
  restart();
  open_menu();
  h.tap("CloseGDPRPanel");
  EXPECT_EQ(Settings::get_int("privacy"), 1);
  EXPECT_FALSE(Settings::has_key("PrivacyPolicy"));
  Settings::delete_all();
  open_menu();
  h.tap("CloseGDPRPanel");
  Settings::delete_key("privacy");
  h.tap("AcceptOurPrivacyPolicy");
  EXPECT_EQ(Settings::get_int("PrivacyPolicy"), 1);
  EXPECT_FALSE(shown("PrivacyPanel"));  // its OK button also puts it away
  EXPECT_FALSE(Settings::has_key("privacy"));
}

TEST_F(Panels, TheRatePopupCountsAcrossRestartsUntilRated) {
  Settings::set_int("privacy", 1);
  start_game();
  std::string seen;
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < 3; ++i) {
      open_menu();
      seen += shown("RatePopup") ? 'P' : '.';
    }
    restart();
  }
  EXPECT_EQ(seen, "..P..P");
  EXPECT_EQ(Settings::get_int("ratePopupCount"), 7);

  // Rating from the popup (through the gate) stops the popup and its count for good.
  for (int i = 0; i < 3; ++i) open_menu();
  ASSERT_TRUE(shown("RatePopup"));
  h.tap("RateUs");
  EXPECT_EQ(Settings::get_int("AppRate"), 0);  // nothing stored before the gate is passed
  answer_gate();
  EXPECT_EQ(Settings::get_int("AppRate"), 1);
  ASSERT_EQ(h.links->opened.size(), 1u);
  EXPECT_NE(h.links->opened[0].find("?id="), std::string::npos);
  const int count = Settings::get_int("ratePopupCount");
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < 3; ++i) {
      open_menu();
      EXPECT_FALSE(shown("RatePopup"));
    }
    restart();
  }
  EXPECT_EQ(Settings::get_int("ratePopupCount"), count);
}

TEST_F(Panels, TheRatingPanelCountsPerRunOnly) {
  start_game();
  std::string seen;
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < 7; ++i) {
      open_selection();
      seen += shown("RatingPanel") ? 'R' : '.';
      if (shown("RatingPanel")) h.tap("HideAllPanel");
    }
    seen += '|';
    restart();
  }
  EXPECT_EQ(seen, "..R.R.R|..R.R.R|");  // the run's count starts again after a restart
  // Going to the store (after the gate) retires the panel.
  for (int i = 0; i < 3; ++i) open_selection();
  ASSERT_TRUE(shown("RatingPanel"));
  h.tap("GoingToStore");
  EXPECT_FALSE(Settings::has_key("RateUs"));
  answer_gate();
  EXPECT_EQ(Settings::get_int("RateUs"), 1);
  EXPECT_EQ(h.links->opened.size(), 1u);
  for (int i = 0; i < 6; ++i) {
    open_selection();
    EXPECT_FALSE(shown("RatingPanel"));
  }
}

TEST_F(Panels, TheParentalGateRefusesAChildAndOpensForTheRightAnswer) {
  Settings::set_int("privacy", 1);
  start_game();
  open_menu();
  const std::string more_games = "https://play.google.com/store/apps/developer?id=Playrooms+Studio";
  // A plain tap on the link asks the gate; a tap beside the card closes it with nothing opened.
  h.tap("MoreGames");
  EXPECT_TRUE(game::ParentalGate::is_open());
  EXPECT_TRUE(h.links->opened.empty());
  h.tap(glm::vec2{60, 1000});
  EXPECT_FALSE(game::ParentalGate::is_open());
  // A wrong answer keeps the gate with new numbers and rests its keys; the close button and the
  // back key close it. None opens anything.
  h.tap("MoreGames");
  const int first = (*game::ParentalGate::instance)->expected_answer();
  answer_gate(first == 9999 ? -1 : 1);
  EXPECT_TRUE(game::ParentalGate::is_open());
  EXPECT_TRUE((*game::ParentalGate::instance)->resting());
  answer_gate();  // typed while the keys rest: ignored
  EXPECT_TRUE(game::ParentalGate::is_open());
  h.advance(game::GateLock::rest_seconds);
  h.tap("GateClose");
  EXPECT_FALSE(game::ParentalGate::is_open());
  h.tap("MoreGames");
  h.key("escape");
  EXPECT_FALSE(game::ParentalGate::is_open());
  EXPECT_FALSE(menu().ispanel);  // the back key went to the gate, not to the menu
  EXPECT_FALSE(shown("RateUsPanel"));
  EXPECT_TRUE(h.links->opened.empty());
  // The right answer opens the link.
  h.tap("MoreGames");
  answer_gate();
  ASSERT_EQ(h.links->opened.size(), 1u);
  EXPECT_EQ(h.links->opened[0], more_games);
  // Switched off by the configuration, links open at once.
  engine::Config::set(nlohmann::json::parse(R"({"ParentalGate": {"enabled": false}})"));
  h.tap("Privacy");
  EXPECT_FALSE(game::ParentalGate::is_open());
  ASSERT_EQ(h.links->opened.size(), 2u);
  EXPECT_EQ(h.links->opened[1], "https://playrooms.example.org/privacy");
}

TEST_F(Panels, AGateSwitchThatIsNotTrueOrFalseKeepsTheGateOnWithOneWarning) {
  start_game();
  engine::Config::set(nlohmann::json::parse(R"({"ParentalGate": {"enabled": "off"}})"));
  h.log().clear();
  bool passed = false;
  for (int i = 0; i < 2; ++i) {
    game::ParentalGate::ask([&passed] { passed = true; });
    EXPECT_TRUE(game::ParentalGate::is_open());
    (*game::ParentalGate::instance)->Cancel();
  }
  EXPECT_FALSE(passed);
  EXPECT_EQ(h.log().count(engine::log::Level::warning,
                          "Parental gate: \"enabled\" in the configuration is not true or false; the gate stays on"),
            1);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

TEST_F(Panels, RemindersAreScheduledOnTheFirstFocusLossOnly) {
  start_game();
  auto& notes = services::current().notifications();
  h.focus(true);
  EXPECT_TRUE(notes.pending().empty());
  h.focus(false);
  ASSERT_EQ(notes.pending().size(), 3u);
  EXPECT_EQ(Settings::get_int("NotificationSent"), 1);
  for (const auto& n : notes.pending()) {
    EXPECT_FALSE(n.title.empty());
    EXPECT_EQ(n.small_icon, "icon_0");
    EXPECT_EQ(n.large_icon, "icon_1");
    EXPECT_EQ(n.returned_text, "Opened from Minimized Notification");
  }
  EXPECT_GE(notes.pending().front().fire_at - notes.pending().front().fire_at, 0);
  h.focus(true);
  h.focus(false);
  restart();
  h.focus(false);
  EXPECT_EQ(services::current().notifications().pending().size(), 3u);  // kept, and nothing added: also after a restart
}

TEST_F(Panels, AnEmptyReminderListStillMarksTheRemindersSent) {
  h.load_fixture(R"([{"id": "n", "name": "Notes", "components": [{"type": "SendNotificationScript", "Data": []}]}])");
  h.frame();
  h.focus(false);
  EXPECT_EQ(Settings::get_int("NotificationSent"), 1);
  EXPECT_TRUE(services::current().notifications().pending().empty());
}

TEST_F(Panels, OneMusicPlayerAfterReloadingItsSceneAndOverlaysFollowEachCamera) {
  start_game();
  game::BgSoundController* first = game::BgSoundController::Instance();
  ASSERT_NE(first, nullptr);
  SceneManager::load_scene("splash");
  h.frames(2);
  const auto controllers = engine::SceneObject::find_objects_of_type<game::BgSoundController>();
  ASSERT_EQ(controllers.size(), 1u);
  EXPECT_EQ(controllers[0], first);

  struct Case {
    const char* scene;
    float first_child_scale;
  };
  for (Case c : {Case{"main menu", 0.f}, Case{"Selection", 0.5f}, Case{"Saloon", 0.5f}}) {
    SceneManager::load_scene(c.scene);
    h.frame();  // the change happens at the end of this frame
    h.frame();  // the first frame of the new scene
    engine::ui::Camera* cam = engine::ui::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (const char* overlay : {"FxCanvas", "ParentalGate"})
      EXPECT_EQ(h.find(overlay)->get<engine::ui::Canvas>().world_camera.get(), cam) << c.scene << overlay;
    EXPECT_EQ(h.find("Sparkles")->transform().local_scale().x, c.first_child_scale) << c.scene;
  }
}

}  // namespace

namespace {

TEST_F(Panels, ARatingPageThatCannotOpenStoresNothing) {
  Settings::set_int("privacy", 1);
  Settings::set_int("ratePopupCount", 3);
  start_game();
  open_menu();
  ASSERT_TRUE(shown("RatePopup"));
  h.links->launch_succeeds = false;  // as if no browser could start
  h.tap("RateUs");
  answer_gate();
  EXPECT_EQ(Settings::get_int("AppRate"), 0);  // the popup keeps asking on later starts
}

}  // namespace

namespace {

// A child let loose on the menu and the selection: taps, holds, drags and back presses anywhere.
// Nothing logs an error, and nothing ever leaves the game past the parental gate.
TEST_F(Panels, ASeededRandomPlayOfTheMenusLogsNoErrorAndOpensNothing) {
  start_game();
  open_menu();
  std::mt19937 rng(19);
  auto point = [&] {
    return glm::vec2(std::uniform_int_distribution<int>(0, 1919)(rng), std::uniform_int_distribution<int>(0, 1079)(rng));
  };
  int menu_frames = 0;
  for (int step = 0; step < 900; ++step) {
    const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    if (kind < 12) {
      h.tap(point());
    } else if (kind < 15) {
      const glm::vec2 p = point();
      h.press(p);
      h.frames(std::uniform_int_distribution<int>(5, 90)(rng));
      h.release(p);
    } else if (kind < 19) {
      h.drag(point(), point(), 0.3);
    } else {
      h.key("escape");
    }
    h.frames(std::uniform_int_distribution<int>(2, 20)(rng));
    if (services::current().quit_requested()) break;  // "Leave the game" was pressed
    const std::string& scene = SceneManager::active_scene_name();
    if (scene == "main menu") ++menu_frames;
    // Rooms belong to their own plays: go back to the menus.
    if (scene != "main menu" && scene != "Selection") open_menu();
  }
  EXPECT_GT(menu_frames, 100);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0) << [&] {
    for (const auto& l : h.log().lines())
      if (l.level == engine::log::Level::error) return l.message;
    return std::string();
  }();
  EXPECT_TRUE(h.links->opened.empty());
}

}  // namespace

namespace {

// Grown-up prompts come one at a time: the back key closes the rate popup instead of opening a
// second panel over it, the popup waits behind the consent panel, and the rating panel of the
// selection waits while a full-screen ad is on screen and for a moment after it.
TEST_F(Panels, GrownUpPromptsNeverStackAndWaitForACalmMomentAfterAnAd) {
  Settings::set_int("privacy", 1);
  Settings::set_int("ratePopupCount", 3);
  start_game();
  open_menu();
  ASSERT_TRUE(shown("RatePopup"));
  h.key("escape");
  EXPECT_FALSE(shown("RatePopup"));
  EXPECT_FALSE(shown("RateUsPanel"));
  EXPECT_FALSE(menu().ispanel);

  // Unanswered consent: the popup waits until it is accepted, then shows after a calm moment.
  Settings::set_int("privacy", 0);
  Settings::set_int("ratePopupCount", 6);
  open_menu();
  EXPECT_TRUE(shown("GDPRPanel"));
  EXPECT_FALSE(shown("RatePopup"));
  h.tap("CloseGDPRPanel");
  h.advance(game::prompt_calm_seconds - 0.3);
  EXPECT_FALSE(shown("RatePopup"));
  h.advance(0.5);
  EXPECT_TRUE(shown("RatePopup"));

  // The third selection of the run, reached while a full-screen ad shows.
  open_selection();
  open_selection();
  auto& stage = services::current().ad_stage();
  SceneManager::load_scene("Selection");
  h.frame();
  ASSERT_TRUE(stage.present({"AdMob", services::ads::AdKind::interstitial, {}, {}}));
  h.frames(2);
  h.advance(services::ads::interstitial_close_after_seconds + 1);
  EXPECT_FALSE(shown("RatingPanel"));
  ASSERT_TRUE(stage.press_close());
  h.advance(game::prompt_calm_seconds - 0.3);
  EXPECT_FALSE(shown("RatingPanel"));
  h.advance(0.5);
  EXPECT_TRUE(shown("RatingPanel"));
}

}  // namespace

namespace {

bool muted(testing_support::GameHarness& h, const char* object) {
  engine::SceneObject* o = h.find(object);
  return o && o->get<engine::AudioSource>().mute;
}

// The grown-ups' corner: behind the gate; its switches are stored, muting the music player or
// every other sound at once, and hold from the first frame of the next start.
TEST_F(Panels, TheGrownUpsCornerSwitchesMusicAndSoundsAtOnceAndAtEveryStart) {
  Settings::set_int("privacy", 1);
  start_game();
  open_menu();
  // The small grown-up button is still a full press area, clear of its neighbours.
  testing_support::PressableRules menu_rules;
  menu_rules.required = {"GrownUps"};
  for (const std::string& p : testing_support::pressable_problems(menu_rules))
    if (p.find("'GrownUps'") != std::string::npos) ADD_FAILURE() << p;
  h.tap("GrownUps");
  EXPECT_FALSE(shown("GrownUpsPanel"));
  ASSERT_TRUE(game::ParentalGate::is_open());
  answer_gate();
  ASSERT_TRUE(shown("GrownUpsPanel"));
  testing_support::PressableRules corner_rules;
  corner_rules.panel_open = true;
  corner_rules.panel = "GrownUpsPanel";
  corner_rules.required = {"ToggleMusic", "ToggleSounds", "CloseGrownUpsCorner"};
  for (const std::string& p : testing_support::pressable_problems(corner_rules)) ADD_FAILURE() << p;
  EXPECT_EQ(h.find("MusicState")->get<engine::ui::Text>().text, "On");
  ASSERT_TRUE(h.find("BgMusic"));
  EXPECT_FALSE(muted(h, "BgMusic"));

  h.tap("ToggleMusic");
  EXPECT_EQ(Settings::get_int("MusicOn", 1), 0);
  EXPECT_TRUE(muted(h, "BgMusic"));
  EXPECT_FALSE(engine::music_enabled());
  EXPECT_EQ(h.find("MusicState")->get<engine::ui::Text>().text, "Off");
  h.tap("ToggleSounds");
  EXPECT_EQ(Settings::get_int("SoundsOn", 1), 0);
  EXPECT_FALSE(engine::sounds_enabled());
  h.key("escape");  // closes the corner only
  EXPECT_FALSE(shown("GrownUpsPanel"));
  EXPECT_EQ(SceneManager::active_scene_name(), "main menu");

  // A room's sound effects are silent too, and the stored switches hold after a restart.
  SceneManager::load_scene("Saloon");
  h.frames(3);
  EXPECT_TRUE(muted(h, "star_press"));
  restart();
  EXPECT_TRUE(muted(h, "BgMusic"));
  open_menu();
  h.tap("GrownUps");
  answer_gate();
  h.tap("ToggleMusic");
  h.tap("ToggleSounds");
  EXPECT_FALSE(muted(h, "BgMusic"));
  EXPECT_TRUE(engine::music_enabled() && engine::sounds_enabled());
  SceneManager::load_scene("Saloon");
  h.frames(3);
  EXPECT_FALSE(muted(h, "star_press"));
}

// The corner's room switches: keeping rooms off forgets nothing (the room shows its first look
// and its stored state waits); "Tidy up all rooms" asks first and then forgets every room.
TEST_F(Panels, TheGrownUpsCornerKeepsRoomsOrTidiesThemUpAfterAsking) {
  Settings::set_int("privacy", 1);
  Settings::set_int("AppRate", 1);  // no rate popup over the menu on its third start
  start_game();
  const auto in_saloon = [&] {
    SceneManager::load_scene("Saloon");
    h.frames(3);
    h.advance(2.0);
    return h.find("HairBrush")->transform().position();
  };
  const glm::vec3 first_look = in_saloon();
  h.drag(glm::vec2(440.f, 92.f), glm::vec2(900.f, 600.f), 0.5);
  h.advance(2.5);
  const glm::vec3 moved = h.find("HairBrush")->transform().position();
  ASSERT_GT(glm::length(moved - first_look), 1.f);
  const auto stored = Settings::get_record(game::memory::record_name("Saloon"));
  ASSERT_TRUE(stored);
  const auto open_corner = [&] {
    open_menu();
    h.tap("GrownUps");
    answer_gate();
    ASSERT_TRUE(shown("GrownUpsPanel"));
  };
  open_corner();
  testing_support::PressableRules rules;
  rules.panel_open = true;
  rules.panel = "GrownUpsPanel";
  rules.required = {"ToggleMusic", "ToggleSounds", "ToggleKeepRooms", "TidyUpAllRooms", "CloseGrownUpsCorner"};
  for (const std::string& p : testing_support::pressable_problems(rules)) ADD_FAILURE() << p;
  EXPECT_EQ(h.find("KeepRoomsState")->get<engine::ui::Text>().text, "On");
  h.tap("ToggleKeepRooms");
  EXPECT_EQ(Settings::get_int(game::memory::keep_rooms_key, 1), 0);
  EXPECT_EQ(h.find("KeepRoomsState")->get<engine::ui::Text>().text, "Off");

  // Off: the room starts as first seen, and playing in it changes nothing stored.
  EXPECT_LT(glm::length(in_saloon() - first_look), 0.05f);
  h.drag(glm::vec2(440.f, 92.f), glm::vec2(1200.f, 600.f), 0.5);
  h.advance(2.5);
  EXPECT_EQ(Settings::get_record(game::memory::record_name("Saloon"))->data, stored->data);
  restart();
  open_corner();
  EXPECT_EQ(h.find("KeepRoomsState")->get<engine::ui::Text>().text, "Off");
  h.tap("ToggleKeepRooms");
  h.key("escape");
  EXPECT_LT(glm::length(in_saloon() - moved), 0.05f) << "on again: the room as the child left it";

  // Tidying up asks first: cancel, the back key and a tap beside the question keep everything.
  open_corner();
  h.tap("TidyUpAllRooms");
  ASSERT_TRUE(shown("TidyUpConfirm"));
  rules.panel = "TidyUpConfirm";
  rules.required = {"ConfirmTidyUp", "CancelTidyUp"};
  for (const std::string& p : testing_support::pressable_problems(rules)) ADD_FAILURE() << p;
  h.tap("CancelTidyUp");
  EXPECT_FALSE(shown("TidyUpConfirm"));
  h.tap("TidyUpAllRooms");
  h.key("escape");
  EXPECT_FALSE(shown("TidyUpConfirm"));
  EXPECT_TRUE(shown("GrownUpsPanel"));
  h.tap("TidyUpAllRooms");
  h.tap(glm::vec2(100.f, 100.f));
  EXPECT_FALSE(shown("TidyUpConfirm"));
  EXPECT_TRUE(Settings::get_record(game::memory::record_name("Saloon")));
  h.tap("TidyUpAllRooms");
  h.tap("ConfirmTidyUp");
  EXPECT_FALSE(shown("TidyUpConfirm"));
  EXPECT_FALSE(Settings::get_record(game::memory::record_name("Saloon")));
  h.key("escape");
  EXPECT_LT(glm::length(in_saloon() - first_look), 0.05f) << "tidied: the first look";
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
}

}  // namespace
