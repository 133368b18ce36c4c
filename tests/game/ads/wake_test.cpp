/*
 * Tests what the hub does as it wakes and shortly afterwards. On waking it overlays the scene's
 * values with those in the settings store and reports the days since the first launch. Three
 * seconds later it compares the remote update counter with the stored one and, if they differ,
 * copies the remote values into the store. Copied identifiers take effect at the next launch, so
 * the tests look at the store for new values and at the hub's fields for the current ones.
 */
#include "AdsFixture.h"

#include "engine/core/Limits.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "game/sharing/LocalClock.h"

using namespace ads_test;
using engine::Settings;
using engine::log::Level;

namespace {

class Wake : public AdsTest {
 protected:
  // A clock that moves one second on at every reading.
  void tick_clock() {
    // The lambda keeps its own time and moves it before returning, so the first reading is
    // 14:07:10 and two readings are never equal. That makes the time since the first launch larger
    // than zero.
    game::set_wall_clock([t = game::from_local({2024, 3, 5, 14, 7, 9})]() mutable {
      t += std::chrono::seconds(1);
      return t;
    });
  }
  // Gives the first event of that name, or null. The pointer leads into the harness's list, so it
  // must not be used after the list is cleared or has grown.
  const services::fakes::FakeAnalytics::Event* event(const std::string& name) const {
    for (const auto& e : h.analytics->events)
      if (e.name == name) return &e;
    return nullptr;
  }
};

TEST_F(Wake, FirstLaunchStoresStartDateAndReportsJustAboveZeroDays) {
  tick_clock();
  ASSERT_FALSE(Settings::has_key("StartDate"));
  start();
  ASSERT_TRUE(Settings::has_key("StartDate"));
  const auto* retention = event("Self Retention");
  ASSERT_NE(retention, nullptr);
  ASSERT_EQ(retention->params.size(), 1u);
  EXPECT_EQ(retention->params[0].name, "AssignAdIds");
  // The days travel as text with six decimals. One second is 1/86400 of a day and reads as
  // 0.000012, which is above zero and well below 0.001.
  const double days = std::stod(std::get<std::string>(retention->params[0].value));
  EXPECT_GT(days, 0.0);
  EXPECT_LT(days, 0.001);
  EXPECT_TRUE(h.log().contains("oldDate: 2024-03-05 14:07:10"));
  EXPECT_TRUE(h.log().contains(" : Days : 0"));

  // A later launch keeps the first date and counts from it.
  const std::string first = Settings::get_string("StartDate");
  // Clearing the world while keeping the settings store acts as a new launch of an installed game.
  engine::World::get().clear();
  game::set_wall_clock([] { return game::from_local({2024, 3, 8, 2, 7, 10}); });
  h.analytics->events.clear();
  start();
  EXPECT_EQ(Settings::get_string("StartDate"), first);
  // From 5 March 14:07:10 to 8 March 02:07:10 is two days and twelve hours. The log gives whole
  // days, 2, while the event keeps the fraction, 2.5.
  EXPECT_TRUE(h.log().contains("Difference: 2.12:00:00 : Days : 2"));
  EXPECT_EQ(std::get<std::string>(event("Self Retention")->params[0].value), "2.500000");
}

TEST_F(Wake, AStartDateThatIsNotADateStartsAgainWithOneWarning) {
  Settings::set_string("StartDate", "yesterday");
  start();
  EXPECT_EQ(h.log().count(Level::warning, "\"StartDate\" is not a date"), 1);
  // The unreadable text is replaced, so a later launch has a proper date to count from.
  EXPECT_NE(Settings::get_string("StartDate"), "yesterday");
  EXPECT_NE(event("Self Retention"), nullptr);
}

TEST_F(Wake, StoredValuesOverlayTheSceneAndVeltoStartsWithTheStoredId) {
  Settings::set_string("admobBanner", "stored-banner");
  Settings::set_string("LovinID", "stored-lovin");
  Settings::set_string("veltoId", "stored-velto");
  Settings::set_int("show_banner", 0);
  Settings::set_int("banner_type", 2);
  // Two identifiers are in both the scene and the store, which shows that the stored one wins.
  start("\"veltoId\": \"scene-velto\", \"LovinID\": \"scene-lovin\"");
  EXPECT_EQ(hub().admobBanner, "stored-banner");
  EXPECT_EQ(hub().admobInterstial, "test-inter");  // nothing stored: the scene value
  EXPECT_EQ(hub().showBanner, 0);
  EXPECT_EQ(hub().bannerType, 2);
  EXPECT_EQ(game::AssignAdIds_Kiv::_lovinid, "stored-lovin");
  EXPECT_EQ(h.velto->game_id(), "stored-velto");
  EXPECT_TRUE(h.velto->child_directed());
  EXPECT_EQ(hub().rates_us, "https://play.google.com/store/apps/details?id=org.playrooms.game");
}

TEST_F(Wake, TheRemoteRefreshRunsThreeSecondsAfterWaking) {
  // The stored 4 differs from the remote 5 below, and that difference is what lets the refresh
  // copy values.
  Settings::set_int("updateCounter", 4);
  start("\"rewarded_ads_sequence\": 2, \"pause_ads_sequence\": 3");
  h.remote->arrive({{"updateCounter", 5},
                    {"selection_ads_sequence", 3},
                    {"menu_ads_sequence", 1},
                    {"gameEnd_ads_sequence", 0},
                    {"pause_ads_sequence", "two"},  // wrong type: the scene value
                    {"show_banner", 0},
                    {"Show_Kiv", 1},
                    {"admobBanner", "remote-banner"},
                    {"veltoId", 77}});
  // The two advances end at 2.8 and 3.1 seconds, on either side of the three-second delay.
  h.advance(2.8);
  EXPECT_EQ(Settings::get_int("updateCounter", 0), 4);
  h.advance(0.3);
  EXPECT_EQ(Settings::get_int("updateCounter", 0), 5);
  EXPECT_EQ(Settings::get_int("selection_ads_sequence", -1), 3);
  EXPECT_EQ(Settings::get_int("rewarded_ads_sequence", -1), 2);  // missing remotely: the scene value
  EXPECT_EQ(Settings::get_int("pause_ads_sequence", -1), 3);
  EXPECT_EQ(Settings::get_int("show_banner", -1), 0);
  EXPECT_EQ(Settings::get_int("banner_type", -1), 1);
  EXPECT_EQ(Settings::get_string("admobBanner"), "remote-banner");
  EXPECT_EQ(Settings::get_string("veltoId"), "");  // wrong type: the field, empty in this fixture
  EXPECT_EQ(Settings::get_string("admobInterstial"), "test-inter");
  EXPECT_TRUE(hub().Kiv_Promotion);
  // Identifiers wait for the next launch; the field keeps this run's value.
  EXPECT_EQ(hub().admobBanner, "test-banner");
  EXPECT_EQ(h.log().count(Level::warning, "\"pause_ads_sequence\" is"), 1);
  EXPECT_EQ(h.log().count(Level::warning, "\"rewarded_ads_sequence\" is not set remotely"), 1);
}

TEST_F(Wake, ARemoteIdentifierOverTheCapIsRefusedAndTheStoredOneKept) {
  Settings::set_int("updateCounter", 4);
  Settings::set_string("admobBanner", "stored-banner");
  start();
  const std::size_t cap = engine::limits::remote_identifier_bytes;
  // The three lengths test the cap from both sides: far above it, one byte above it, and exactly
  // at it, which is still accepted.
  h.remote->arrive({{"updateCounter", 5},
                    {"admobBanner", std::string(900000, 'b')},
                    {"LovinID", std::string(cap + 1, 'l')},  // nothing stored: stays unset
                    {"veltoId", std::string(cap, 'v')}});    // at the cap: stored
  h.advance(3.1);
  EXPECT_EQ(Settings::get_string("admobBanner"), "stored-banner");
  EXPECT_FALSE(Settings::has_key("LovinID"));
  EXPECT_EQ(Settings::get_string("veltoId").size(), cap);
  // The counter moves on although two identifiers were refused. A later refresh with the same
  // remote counter would copy nothing.
  EXPECT_EQ(Settings::get_int("updateCounter", 0), 5);
  // One warning for admobBanner and one for LovinID, which gets the same wording although nothing
  // was stored for it.
  EXPECT_EQ(h.log().count(Level::warning, "the stored value is kept"), 2);
  EXPECT_TRUE(h.log().contains(Level::warning, "\"admobBanner\" is 900000 bytes long"));
}

TEST_F(Wake, AnEqualCounterCopiesNothingButStillRecomputesThePromotionSwitch) {
  Settings::set_int("updateCounter", 5);
  Settings::set_int("Show_Kiv", 1);
  Settings::set_int("selection_ads_sequence", 2);
  start();
  h.remote->arrive({{"updateCounter", 5}, {"selection_ads_sequence", 0}, {"Show_Kiv", 0}});
  h.advance(3.1);
  EXPECT_EQ(Settings::get_int("selection_ads_sequence", -1), 2);
  EXPECT_EQ(Settings::get_int("Show_Kiv", -1), 1);
  // The switch follows the stored Show_Kiv of 1, not the remote 0, because equal counters leave
  // the store as it was.
  EXPECT_TRUE(hub().Kiv_Promotion);
}

TEST_F(Wake, AGarbageDocumentReadsAsDefaultsAndCopiesNothing) {
  start();
  // The text breaks off inside a value. The document is dropped as a whole, so the complete
  // updateCounter of 9 before the break is not used either.
  h.remote->arrive_text("{\"updateCounter\": 9, \"showAds\": tru");
  h.advance(3.1);
  EXPECT_FALSE(Settings::has_key("updateCounter"));
  EXPECT_FALSE(hub().Kiv_Promotion);
  EXPECT_EQ(h.log().count(Level::warning, "\"updateCounter\""), 1);
}

TEST_F(Wake, TheAnalyticsButtonReportsARewardedAdClick) {
  start();
  // SceneName becomes the name of the event's parameter and ReasonForCallingAd its value, as the
  // checks below expect.
  h.load_fixture(R"([{"id": "b", "name": "GetCoins", "transform": {"size": [100, 100]},
      "components": [{"type": "Image"}, {"type": "Button"},
                     {"type": "SendAnalyticsDetails", "SceneName": "Kitchen", "ReasonForCallingAd": "Star"}]}])");
  h.frame();
  h.find("GetCoins")->get<engine::ui::Button>().click();
  const auto* e = event("RewardedAd");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->params.size(), 1u);
  EXPECT_EQ(e->params[0].name, "Kitchen");
  EXPECT_EQ(std::get<std::string>(e->params[0].value), "Star");
}

}  // namespace
