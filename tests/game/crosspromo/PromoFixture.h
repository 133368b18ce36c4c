#pragma once
// A headless game with the ad hub pointing its promo addresses at a local server, and helpers to
// run frames until downloads end, to read and write the data folder, and to make descriptors.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "PromoServer.h"
#include "engine/app/Config.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/render/Image.h"
#include "game/crosspromo/PromoHttp.h"

namespace promo_test {

struct App {
  std::string id;
  std::string url;  // path on the server
  std::string title;
};

inline std::filesystem::path video(const char* name) {
  return testing_support::source_dir() / "tests/fixtures/video" / name;
}

inline std::string read_fixture(const char* name) {
  std::ifstream in(video(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A small PNG of one colour.
inline std::string png(engine::Rgb8 colour, int w = 8, int h = 8) {
  engine::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, colour);
  const auto bytes = img.encode_png();
  return std::string(bytes.begin(), bytes.end());
}

class PromoTest : public ::testing::Test {
 protected:
  explicit PromoTest(testing_support::HarnessOptions options = {}) : h(options) {}

  void SetUp() override {
    game::crosspromo::promo_timeouts().connect_ms = 1000;
    game::crosspromo::promo_timeouts().total_ms = 1500;
    // Links open at once here; one test goes through the parental gate as a grown-up would.
    engine::Config::set({{"ParentalGate", {{"enabled", false}}}});
  }
  void TearDown() override {
    engine::Config::set(nlohmann::json::object());
    engine::net::Http::shutdown();
  }

  std::string descriptor(int version, const std::vector<App>& apps) const {
    std::string list;
    for (const App& a : apps) {
      if (!list.empty()) list += ", ";
      list += R"({"AppTitle": ")" + a.title + R"(", "IconUrl": ")" + server.url(a.url) + R"(", "Id": ")" + a.id + "\"}";
    }
    return "{\"Version\": " + std::to_string(version) + ", \"AppsList-Android\": [" + list + "]}";
  }

  // The persistent hub (all promo addresses on the server) and the connectivity check.
  std::string hub_json(const std::string& extra = "") const {
    return R"({"id": "hub", "name": "AdsManager", "components": [
        {"type": "AssignAdIds_Kiv", "TestingInEditor": true, "accountName": "Playrooms Studio",
         "videoClipAccount": "video/account.mp4", "accountIcon": "art/ui/star.svg",
         "moreGames": "https://play.google.com/store/apps/developer?id=Playrooms+Studio",
         "gifAdsDropboxLink": ")" + (gif_link.empty() ? server.url("/gif.json") : gif_link == "none" ? std::string() : gif_link) + R"(",
         "loadingScreenLink": ")" + server.url("/self.json") + R"(",
         "nativeAdsLink": ")" + server.url("/native.json") + "\"" + extra + R"(},
        {"type": "CheckInternetConnectivity_Kiv", "pingAddress": "192.0.2.7"}]})";
  }

  // Frames (with real time passing for the server) until `done` or `seconds` of real time.
  template <class Pred>
  bool run_until(Pred done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h.frame();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  // Frames for `seconds` of game time, letting transfers finish in between.
  void run_for(double seconds) {
    const int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      h.frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::filesystem::path data(const std::string& name) const { return h.data_dir() / name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(data(name)); }
  std::string read(const std::string& name) const {
    std::ifstream in(data(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(data(name), std::ios::binary) << bytes;
  }
  // Every file in the data folder except the settings store's.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(h.data_dir())) {
      const std::string n = e.path().filename().string();
      if (n.rfind("settings.db", 0) != 0) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 public:
  PromoServer server;
  std::string gif_link;  // the video promo's descriptor address; empty: /gif.json on the server; "none": no address
  testing_support::GameHarness h;
};

}  // namespace promo_test
