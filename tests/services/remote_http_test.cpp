// Remote settings fetched over the engine's HTTP client from a server on 127.0.0.1.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "services/Services.h"

namespace services {
namespace {

using namespace std::chrono_literals;

// Gives each test its own HTTP server on the loopback address, run by a second thread, while the
// test thread plays the engine loop. The client side is process-wide, so it is shut down after
// every test.
class RemoteHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writing to a socket whose peer has closed raises SIGPIPE on POSIX systems, which would end
    // the whole test process; ignored, the write just returns an error.
    std::signal(SIGPIPE, SIG_IGN);
    // One request per connection: the server closes after its answer, so no idle connection holds
    // up stop().
    server_.set_keep_alive_max_count(1);
    server_.Get("/remote.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"updateCounter": 4, "showAds": true, "veltoId": "v-9"})", "application/json");
    });
    server_.Get("/broken.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not json</html>", "text/html");
    });
    // Binding happens before the thread starts, so port_ is already known when make() builds the
    // address.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!server_.is_running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  }
  void TearDown() override {
    server_.stop();
    // The join must follow stop(), because listen_after_bind() blocks its thread until the server
    // is stopped.
    if (thread_.joinable()) thread_.join();
    engine::net::Http::shutdown();
  }

  // Runs frames (polling HTTP as the engine loop does) until the fetch has ended; false on a hang.
  bool run_until_fetched(Services& s, bool& ended) {
    // `ended` is set by the test's listener during the loop; the 10 s limit turns a fetch that
    // never ends into a test failure.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!ended) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine::net::Http::poll();
      s.update(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  std::unique_ptr<Services> make(const std::string& path) {
    ServiceConfig config;
    config.data_dir = dir_.path();
    config.remote.address = "http://127.0.0.1:" + std::to_string(port_) + path;
    return std::make_unique<Services>(config);
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  services::testing::TempDir dir_;
};

TEST_F(RemoteHttpTest, ValuesArriveFromTheConfiguredAddress) {
  auto s = make("/remote.json");
  bool ended = false, arrived = false;
  s->remote_settings().add_fetch_listener([&](bool ok) { ended = true; arrived = ok; });
  // No frame has run yet, so this read gets the default even though the server is ready.
  EXPECT_EQ(s->remote_settings().get_int("updateCounter", 0), 0);
  ASSERT_TRUE(run_until_fetched(*s, ended));
  EXPECT_TRUE(arrived);
  EXPECT_EQ(s->remote_settings().get_int("updateCounter", 0), 4);
  EXPECT_TRUE(s->remote_settings().get_bool("showAds", false));
  EXPECT_EQ(s->remote_settings().get_string("veltoId", "scene"), "v-9");
}

TEST_F(RemoteHttpTest, MissingOrMalformedDocumentKeepsDefaults) {
  // The first path has no handler, so the server answers 404; the second succeeds as a transfer
  // and fails only when its HTML is parsed as JSON.
  for (const char* path : {"/absent.json", "/broken.json"}) {
    engine::log::Capture log;
    auto s = make(path);
    // Starts as true, so the check below passes only if the listener really reported false.
    bool ended = false, arrived = true;
    s->remote_settings().add_fetch_listener([&](bool ok) { ended = true; arrived = ok; });
    ASSERT_TRUE(run_until_fetched(*s, ended)) << path;
    EXPECT_FALSE(arrived) << path;
    EXPECT_EQ(s->remote_settings().get_int("updateCounter", 11), 11) << path;
    EXPECT_TRUE(log.contains(engine::log::Level::error, std::string(path) == "/absent.json" ? "HTTP status 404" : "malformed"))
        << path;
  }
}

}  // namespace
}  // namespace services
