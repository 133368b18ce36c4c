/*
 * Checks what remote settings answer while a download is pending, after values arrive and after a
 * fetch fails, and what is logged and told to listeners on the way. The desktop class is driven
 * through update(), which starts the fetch, polls it and calls the listeners, so nothing changes
 * between two updates. ScriptedFetch stands in for the network and ends a download when a test
 * fills its result. The tests about wrong values use the fake instead, which takes its values
 * directly through arrive() or arrive_text().
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/DesktopRemoteSettings.h"
#include "services/fakes/FakeServices.h"

namespace services {
namespace {

using engine::log::Level;

// A fetcher whose download the test ends by hand.
struct ScriptedFetch {
  // Grows when a download is started, not when it is polled, so its size is the number of
  // downloads begun.
  std::vector<std::string> urls;
  // Empty means the download is still under way; the poll hands back whatever is here at that
  // moment.
  std::optional<FetchResult> result;
  // Both lambdas hold a pointer to this object, so it must stay in place and outlive the settings
  // that use the fetcher. That is why each test declares it first.
  Fetcher fetcher() {
    return [this](const std::string& url) -> FetchPoll {
      urls.push_back(url);
      return [this] { return result; };
    };
  }
};

RemoteSettingsConfig at(std::string address) {
  RemoteSettingsConfig c;
  c.address = std::move(address);
  return c;
}

// Follows one fetch from pending to arrived. The result stays empty for ten updates, so each read
// gives its default, then filling it lets the very next update deliver the values.
TEST(RemoteSettings, DefaultsUntilArrivalThenValuesAndListeners) {
  ScriptedFetch fetch;
  DesktopRemoteSettings remote(at("http://127.0.0.1:9/remote.json"), fetch.fetcher(), false);
  std::vector<bool> heard;
  remote.add_fetch_listener([&](bool ok) { heard.push_back(ok); });

  engine::log::Capture log;
  for (int frame = 0; frame < 10; ++frame) {
    remote.update(1.0 / 60);
    EXPECT_EQ(remote.get_int("updateCounter", 0), 0);
    EXPECT_FALSE(remote.get_bool("showAds", false));
  }
  // One address after ten updates: later updates poll the download already begun and start no
  // other.
  EXPECT_EQ(fetch.urls, std::vector<std::string>{"http://127.0.0.1:9/remote.json"});
  EXPECT_FALSE(remote.arrived());
  EXPECT_TRUE(heard.empty());
  // Ten frames read this key, yet one warning is expected: a key warns once, not once per read.
  EXPECT_EQ(log.count(Level::warning, "\"updateCounter\" read before the values arrived"), 1);
  EXPECT_EQ(log.count(Level::warning, "\"showAds\" read before"), 1);

  fetch.result = FetchResult{true, R"({"updateCounter": 7, "showAds": true, "admobBanner": "ca-b",
                                       "big": 3000000000, "neg": -2147483648})", ""};
  remote.update(1.0 / 60);
  EXPECT_TRUE(remote.arrived());
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(remote.get_int("updateCounter", 0), 7);
  EXPECT_TRUE(remote.get_bool("showAds", false));
  EXPECT_EQ(remote.get_string("admobBanner", "field"), "ca-b");
  // The lowest 32-bit value is still in range and must come back unchanged, not as the default.
  EXPECT_EQ(remote.get_int("neg", 0), -2147483648);
  EXPECT_EQ(remote.get_int("big", 5), 5);  // beyond 32 bits
  EXPECT_EQ(remote.get_int("rewarded_ads_sequence", 3), 3);  // absent: the default, one warning
  EXPECT_EQ(remote.get_int("rewarded_ads_sequence", 3), 3);
  EXPECT_EQ(log.count(Level::warning, "\"rewarded_ads_sequence\" is not set remotely"), 1);

  // A listener added after the fetch ended still hears it, at the next update; removed ones do not.
  bool late = false;
  // Added and removed between two updates, so the next update must not call it; its body fails the
  // test if it does.
  const int removed = remote.add_fetch_listener([&](bool) { ADD_FAILURE() << "removed listener called"; });
  remote.add_fetch_listener([&](bool ok) { late = ok; });
  remote.remove_fetch_listener(removed);
  remote.update(0);
  EXPECT_TRUE(late);
  remote.update(0);
  // The first listener heard the end of the fetch once, and the two later updates did not call it
  // again.
  EXPECT_EQ(heard.size(), 1u);
}

TEST(RemoteSettings, WrongTypesAnswerTheDefaultAndWarnOncePerKey) {
  fakes::FakeRemoteSettings remote;
  // Each value has a type its reader refuses: text for a bool, a fraction for an int, a number for
  // a string and a bool for an int. None is converted, so "true" does not count as true.
  remote.arrive({{"showAds", "true"}, {"updateCounter", 2.5}, {"veltoId", 12}, {"banner_type", true}});
  engine::log::Capture log;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(remote.get_bool("showAds", false));
    EXPECT_EQ(remote.get_int("updateCounter", 0), 0);
    EXPECT_EQ(remote.get_string("veltoId", "scene id"), "scene id");
    EXPECT_EQ(remote.get_int("banner_type", 1), 1);
  }
  // Four keys read five times each make twenty wrong reads but four warnings.
  EXPECT_EQ(log.count(Level::warning), 4);
  EXPECT_EQ(log.count(Level::warning, "\"showAds\" is \"true\", not true or false"), 1);
}

TEST(RemoteSettings, AWrongValueIsNamedInShortWhateverItHolds) {
  fakes::FakeRemoteSettings remote;
  // One value is deep and the other long, so that both ways of filling a log line are tried: 60
  // nested arrays and a string of 100,000 characters.
  remote.arrive_text(R"({"showAds": )" + std::string(60, '[') + std::string(60, ']') + R"(, "veltoId": ")" +
                     std::string(100000, 'v') + "\"}");
  ASSERT_TRUE(remote.arrived());
  engine::log::Capture log;
  EXPECT_TRUE(remote.get_bool("showAds", true));
  EXPECT_EQ(remote.get_int("veltoId", 4), 4);
  // The text in the warning keeps four levels of the 60 and puts dots for the rest.
  EXPECT_TRUE(log.contains(Level::warning, "\"showAds\" is [[[[...]]]], not true or false"));
  for (const auto& line : log.lines()) EXPECT_LT(line.message.size(), 200u) << line.message;
}

// Whatever ends the fetch, the outcome must be the same: listeners hear false, one error names the
// cause and reads fall back to the caller's default.
TEST(RemoteSettings, FailedFetchesLeaveEveryReadAtItsDefault) {
  struct Case {
    std::string name;
    std::optional<FetchResult> result;
    bool offline;
    // Part of the error line expected in the log.
    const char* logged;
  };
  // Columns count from 1. The text before the value, {"showAds": with its space, takes 12
  // characters, so the value starts at column 13, where the number is reported. The nested case
  // stops at column 76, the 64th bracket (76 - 12).
  const Case cases[] = {
      {"malformed", FetchResult{true, R"({"showAds": tru)", ""}, false, "malformed"},
      {"not an object", FetchResult{true, R"([{"showAds": true}])", ""}, false, "not a JSON object"},
      // A hostile server: nesting that overflowed the stack, a number the library threw on.
      {"nested 100,000 deep", FetchResult{true, "{\"showAds\": " + std::string(100000, '[') + std::string(100000, ']') + "}", ""},
       false, "the document is malformed: too deeply nested at line 1, column 76"},
      {"number out of range", FetchResult{true, R"({"showAds": 1e400})", ""}, false,
       "the document is malformed: number out of range at line 1, column 13: 1e400"},
      {"http error", FetchResult{false, "", "HTTP 404"}, false, "HTTP 404"},
      {"offline", std::nullopt, true, "offline"},
  };
  for (const Case& c : cases) {
    ScriptedFetch fetch;
    // Set before the first update, so a single update both starts the download and sees its end.
    fetch.result = c.result;
    DesktopRemoteSettings remote(at("https://settings.test/r.json"), fetch.fetcher(), c.offline);
    std::optional<bool> heard;
    remote.add_fetch_listener([&](bool ok) { heard = ok; });
    engine::log::Capture log;
    remote.update(0.1);
    // An empty optional does not equal false, so this also fails when the listener was not called
    // at all.
    EXPECT_EQ(heard, false) << c.name;
    EXPECT_FALSE(remote.arrived()) << c.name;
    EXPECT_TRUE(log.contains(Level::error, c.logged)) << c.name;
    // Reading with both defaults shows that the answer is the caller's own value and not a fixed
    // one; the two reads together log one warning.
    EXPECT_TRUE(remote.get_bool("showAds", true)) << c.name;
    EXPECT_FALSE(remote.get_bool("showAds", false)) << c.name;
    EXPECT_EQ(log.count(Level::warning, "no values"), 1) << c.name;
    // Offline, the fetcher must not be called at all.
    EXPECT_EQ(fetch.urls.size(), c.offline ? 0u : 1u) << c.name;
  }
}

TEST(RemoteSettings, NoAddressEndsQuietlyAndInlineValuesArriveAfterTheirDelay) {
  {
    // With no address the fetcher is not needed, so it may be null. The fetch still ends as
    // failed, and listeners are told at the first update.
    DesktopRemoteSettings remote(RemoteSettingsConfig{}, nullptr, false);
    std::optional<bool> heard;
    remote.add_fetch_listener([&](bool ok) { heard = ok; });
    engine::log::Capture log;
    remote.update(0);
    EXPECT_EQ(heard, false);
    EXPECT_FALSE(remote.get_bool("showAds", false));
    EXPECT_EQ(log.count(Level::error), 0);
    // The desktop's normal state: reads at their defaults are info, not warnings.
    EXPECT_EQ(log.count(Level::warning), 0);
    EXPECT_TRUE(log.contains(Level::info, "Remote settings: no values (no remote settings address is configured); \"showAds\" uses false"));
  }
  RemoteSettingsConfig config;
  config.inline_values = nlohmann::json{{"showAds", true}};
  // The delay is counted in the seconds passed to update(): 1.0 + 2.4 = 3.4 is still short of 3.5,
  // and the next 0.2 makes 3.6 and delivers the values.
  config.inline_delay_seconds = 3.5;
  DesktopRemoteSettings remote(config, nullptr, true);  // inline values need no network
  remote.update(1.0);
  remote.update(2.4);
  EXPECT_FALSE(remote.arrived());
  remote.update(0.2);
  EXPECT_TRUE(remote.arrived());
  EXPECT_TRUE(remote.get_bool("showAds", false));
}

TEST(RemoteSettings, ThrowingFetcherOrListenerIsContained) {
  // The fetcher throws as soon as it is called, before there is a download to poll; update() must
  // turn that into a logged error and a failed fetch.
  DesktopRemoteSettings remote(at("http://127.0.0.1:9/r"),
                               [](const std::string&) -> FetchPoll { throw std::runtime_error("no sockets"); }, false);
  bool second = false;
  // The throwing listener is added first, so the second one is reached only if the calls go on
  // after an exception.
  remote.add_fetch_listener([](bool) { throw std::runtime_error("listener broke"); });
  remote.add_fetch_listener([&](bool) { second = true; });
  engine::log::Capture log;
  remote.update(0);
  EXPECT_TRUE(second);
  EXPECT_TRUE(log.contains(Level::error, "no sockets"));
  EXPECT_TRUE(log.contains(Level::error, "listener broke"));
}

}  // namespace
}  // namespace services
