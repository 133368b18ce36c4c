/*
 * Checks how JSON text turns into a ServiceConfig: fields that are given are taken over, while
 * absent, wrong or unreadable ones leave the defaults standing, and a config comes back in each of
 * these cases. Most tests hand a literal to parse_service_config_text; the last one also goes
 * through load_service_config with a temporary folder. A log Capture is opened before the call it
 * watches, because the messages are part of the result: errors for refused values, a warning for
 * an unknown field name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "services/ServiceConfig.h"

namespace services {
namespace {

using engine::log::Level;

// The later tests compare refused input with these same defaults, so a changed default has to be
// changed there too.
TEST(ServiceConfig, DefaultsWhenNothingIsSet) {
  const ServiceConfig c = parse_service_config_text("{}");
  EXPECT_EQ(c.network, NetworkState::automatic);
  EXPECT_TRUE(c.remote.address.empty());
  EXPECT_FALSE(c.remote.inline_values);
  EXPECT_EQ(c.store_host, "play.google.com");
  for (const auto* plans : {&c.admob, &c.applovin, &c.velto}) {
    for (auto kind : {ads::AdKind::banner, ads::AdKind::interstitial, ads::AdKind::rewarded}) {
      EXPECT_TRUE(plans->of(kind).fills);
      EXPECT_DOUBLE_EQ(plans->of(kind).delay_seconds, 1.0);
    }
  }
}

TEST(ServiceConfig, ReadsEveryField) {
  const ServiceConfig c = parse_service_config_text(R"({
    // comments are allowed
    "data_dir": "/tmp/pr",
    "network": "offline",
    "hub": {"showBanner": 1},
    "remote_settings": {"address": "http://127.0.0.1:8080/r.json", "values": {"showAds": true}, "delay": 0.5},
    "store": {"host": "store.test:8443", "package": "com.maker.kids_rooms"},
    "ads": {"admob": {"interstitial": {"fill": false, "delay": 2.5}},
            "velto": {"rewarded": {"delay": 0}}}
  })");
  EXPECT_EQ(c.data_dir, "/tmp/pr");
  EXPECT_EQ(c.network, NetworkState::offline);
  EXPECT_EQ(c.remote.address, "http://127.0.0.1:8080/r.json");
  // Stops the test when the optional is empty, because the next line dereferences it.
  ASSERT_TRUE(c.remote.inline_values);
  EXPECT_EQ((*c.remote.inline_values)["showAds"], true);
  EXPECT_DOUBLE_EQ(c.remote.inline_delay_seconds, 0.5);
  EXPECT_EQ(c.store_host, "store.test:8443");
  EXPECT_EQ(c.package_id, "com.maker.kids_rooms");
  EXPECT_FALSE(c.admob.interstitial.fills);
  EXPECT_DOUBLE_EQ(c.admob.interstitial.delay_seconds, 2.5);
  // The admob section gives only its interstitial, so the banner beside it must keep its default.
  EXPECT_TRUE(c.admob.banner.fills);
  EXPECT_DOUBLE_EQ(c.velto.rewarded.delay_seconds, 0.0);
}

TEST(ServiceConfig, BadFieldIsNamedAndDefaulted) {
  struct Case {
    const char* json;
    // The dotted path from the root, as the message prints it after "Config: ". A section of the
    // wrong type is named itself, as ads.admob is for an array.
    const char* field;
  };
  const Case cases[] = {
      {R"({"network": "sometimes"})", "network"},
      {R"({"data_dir": 5})", "data_dir"},
      {R"({"ads": {"admob": {"banner": {"delay": -1}}}})", "ads.admob.banner.delay"},
      {R"({"ads": {"applovin": {"rewarded": {"delay": "soon"}}}})", "ads.applovin.rewarded.delay"},
      {R"({"ads": {"velto": {"interstitial": {"fill": "yes"}}}})", "ads.velto.interstitial.fill"},
      {R"({"ads": {"admob": []}})", "ads.admob"},
      {R"({"remote_settings": {"address": "file:///etc/passwd"}})", "remote_settings.address"},
      {R"({"remote_settings": {"values": [1, 2]}})", "remote_settings.values"},
      {R"({"store": {"host": "evil host/x"}})", "store.host"},
      {R"({"store": {"package": "a&b"}})", "store.package"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that an earlier case's message cannot satisfy the check.
    engine::log::Capture log;
    const ServiceConfig config = parse_service_config_text(c.json);
    EXPECT_TRUE(log.contains(Level::error, std::string("Config: ") + c.field)) << c.json;
    // These fields are checked whichever one was bad: a delay of -1 must end as 1.0 and leave the
    // host, package and network alone.
    EXPECT_TRUE(config.admob.banner.fills);
    EXPECT_DOUBLE_EQ(config.admob.banner.delay_seconds, 1.0) << c.json;
    EXPECT_DOUBLE_EQ(config.applovin.rewarded.delay_seconds, 1.0) << c.json;
    EXPECT_TRUE(config.velto.interstitial.fills) << c.json;
    EXPECT_TRUE(config.remote.address.empty()) << c.json;
    EXPECT_FALSE(config.remote.inline_values) << c.json;
    EXPECT_EQ(config.store_host, "play.google.com") << c.json;
    EXPECT_EQ(config.package_id, "org.playrooms.game") << c.json;
    EXPECT_EQ(config.network, NetworkState::automatic) << c.json;
  }
}

// A misspelt key is reported with its path but is no error; its 3 is not used, so the delay stays
// 1.0.
TEST(ServiceConfig, UnknownFieldInOurSectionsIsWarned) {
  engine::log::Capture log;
  const ServiceConfig c = parse_service_config_text(R"({"ads": {"admob": {"interstitial": {"dealy": 3}}}})");
  EXPECT_TRUE(log.contains(Level::warning, "ads.admob.interstitial.dealy"));
  EXPECT_DOUBLE_EQ(c.admob.interstitial.delay_seconds, 1.0);
}

TEST(ServiceConfig, MalformedOrMissingFileGivesDefaults) {
  {
    engine::log::Capture log;
    // The text breaks off after a complete "offline" pair, yet that pair is not kept: malformed
    // text gives the default network.
    const ServiceConfig c = parse_service_config_text(R"({"network": "offline",)");
    EXPECT_TRUE(log.contains(Level::error, "not valid JSON"));
    EXPECT_EQ(c.network, NetworkState::automatic);
  }
  {
    engine::log::Capture log;
    services::testing::TempDir dir;
    const ServiceConfig c = load_service_config(dir.path() / "missing.json");
    EXPECT_TRUE(log.contains(Level::error, "cannot read"));
    EXPECT_EQ(c.network, NetworkState::automatic);
  }
  {
    // The --config file is the user's own: a link to it is read and left where it is.
    engine::log::Capture log;
    services::testing::TempDir dir;
    std::ofstream(dir.path() / "real.json") << R"({"network": "offline"})";
    std::filesystem::create_symlink(dir.path() / "real.json", dir.path() / "config.json");
    // "offline" differs from the default, so seeing it proves the link's target was read.
    EXPECT_EQ(load_service_config(dir.path() / "config.json").network, NetworkState::offline);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "config.json"));
    EXPECT_EQ(log.count(Level::warning), 0);
  }
}

}  // namespace
}  // namespace services
