// --config reaches the hub, the connectivity check and the wall clock through their fields.
#include "AdsFixture.h"

#include "engine/app/Config.h"
#include "game/ads/CheckInternetConnectivity_Kiv.h"
#include "game/sharing/LocalClock.h"

using namespace ads_test;
using engine::log::Level;

namespace {

// Each test sets a configuration document first and then loads the ad objects with start(), so the
// values are in place when the components come up. Good values must replace those of the scene,
// while a bad one leaves the field as it was and logs an error. The clock is also read directly,
// without the scene.
class Configured : public AdsTest {
 protected:
  // The configuration outlives a test's objects, so an empty document is put back for the tests
  // that follow.
  void TearDown() override { engine::Config::set(nlohmann::json::object()); }
  void configure(const char* json) { engine::Config::set(nlohmann::json::parse(json)); }
};

TEST_F(Configured, HubAndConnectivityFieldsTakeGoodValuesAndKeepTheirOwnForBadOnes) {
  configure(R"({"AssignAdIds_Kiv": {"admobBanner": "cfg-banner", "moreGames": "https://g.example", "adsPosition": "top",
                                    "bannerTyp": 2},
               "CheckInternetConnectivity_Kiv": {"pingAddress": "198.51.100.1", "timeOut": true}})");
  start();
  EXPECT_EQ(hub().admobBanner, "cfg-banner");       // over the scene's "test-banner"
  EXPECT_EQ(hub().admobInterstial, "test-inter");   // the scene's, where the document is silent
  EXPECT_EQ(hub().moreGames, "https://g.example");
  // "top" is not a number and the scene sets no adsPosition, so the field keeps its own 1.
  EXPECT_EQ(hub().adsPosition, 1);
  auto* check = game::CheckInternetConnectivity_Kiv::_instance->get();
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->pingAddress, "198.51.100.1");
  EXPECT_EQ(check->timeOut, 1.0f);
  EXPECT_EQ(h.log().count(Level::error, "configuration for AssignAdIds_Kiv: field \"adsPosition\": expected a number"), 1);
  EXPECT_EQ(h.log().count(Level::error, "configuration for AssignAdIds_Kiv: field \"bannerTyp\": unknown field"), 1);
  EXPECT_EQ(h.log().count(Level::error, "configuration for CheckInternetConnectivity_Kiv: field \"timeOut\""), 1);
  // One error for each bad entry: a string for a number, a misspelt name and a boolean for
  // timeOut. The total shows that the good values logged nothing.
  EXPECT_EQ(h.log().count(Level::error), 3);
}

TEST_F(Configured, TheClockStartsWhereTheDocumentSaysAndABadStartIsOneLine) {
  configure(R"({"clock": {"start": "2024-03-05 14:07:09"}})");
  // The clock runs on from its start, so the seconds are cut off: 16 characters end after "14:07".
  // Starting at second 9 leaves 51 seconds before the minute changes.
  EXPECT_EQ(game::format_local(game::local_now()).substr(0, 16), "2024-03-05 14:07");
  start();
  EXPECT_TRUE(h.log().contains("oldDate: 2024-03-05 14:07:"));

  configure(R"({"clock": {"start": "the fifth of March"}})");
  h.log().clear();
  const auto before = std::chrono::system_clock::now();
  // Three readings, but the count below must be 1: a bad start is reported once per document, not
  // at each reading.
  for (int i = 0; i < 3; ++i) EXPECT_GE(game::local_now(), before);  // the system clock
  EXPECT_EQ(h.log().count(Level::error,
                          "Config: clock.start must be a local time \"YYYY-MM-DD HH:MM:SS\"; the system clock is used"),
            1);
  configure(R"({"clock": {"start": 20240305}})");
  EXPECT_GE(game::local_now(), before);
  // The log was not cleared in between, so 2 is one line for the unreadable text and one for the
  // number.
  EXPECT_EQ(h.log().count(Level::error, "Config: clock.start must be a local time"), 2);
}

}  // namespace
