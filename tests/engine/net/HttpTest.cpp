// engine::net::Http against a cpp-httplib server started on 127.0.0.1 (ephemeral port) per test.
// Requests are driven the way the engine drives them: Http::poll() in a loop (here with a short
// sleep and a generous deadline).

#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PrivateNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Http.h"

namespace {

using namespace std::chrono_literals;
using engine::net::Http;
using engine::net::HttpOptions;
using engine::net::HttpRequest;
using Clock = std::chrono::steady_clock;

// A throwaway HTTP server for one test, run on its own thread. The constructor registers the
// routes, binds a port and waits until the server runs; requests built with url() then reach it.
// The two slow routes count each arrival in started_ and then wait in hold(), so a test can tell
// that its transfer is really in progress before it cancels or releases it. stop() ends those
// waits early.
class TestServer {
 public:
  TestServer() {
    // The server (compiled into libcpp-httplib with plain send()) may write to a connection the
    // client already closed: that must not end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    server_.set_keep_alive_max_count(1);  // no idle keep-alive connection delays stop()
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server_.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
      // The length 6 is given because the data begins with a zero byte: built from the bare
      // literal, the string would end there and be empty.
      res.set_content(std::string("\x00\x01\x02\xff\x00\x80", 6), "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    // Counts the arrival before waiting, so started() shows the request while its answer is still
    // held back. The 5 s wait outlasts the shorter timeouts that tests set, and stop() cuts it
    // short.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      ++started_;
      hold(5s);
      res.set_content("late", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++started_;
      hold(600ms);
      res.set_content("slow but here", "text/plain");
    });
    // set_content() knows the whole body, so the response declares its length up front, unlike
    // /chunked below.
    server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    // Sends the same kind of body without a declared length. The provider is called again with the
    // offset reached so far: for 65536 bytes it writes 16 chunks of 4096 and then calls done(),
    // for 1024 a single chunk of 1024.
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t total = std::stoul(req.matches[1]);
      res.set_chunked_content_provider("application/octet-stream",
                                       [total](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset >= total) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string chunk(std::min<std::size_t>(4096, total - offset), 'y');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // Counts down one redirect at a time: /hops/2 leads to /hops/1, then /hops/0, which answers.
    // The number in the path is therefore exactly the number of redirects a client must follow.
    server_.Get(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      if (left == 0)
        res.set_content("arrived", "text/plain");
      else
        res.set_redirect("/hops/" + std::to_string(left - 1));
    });
    // Binding comes before the thread starts, so port_ is set once and url() is valid as soon as
    // the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the server runs, so wait for it (connections queue meanwhile).
    const auto end = Clock::now() + 5s;
    while (!server_.is_running() && Clock::now() < end) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() { stop(); }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  int started() const { return started_; }

  // Stops the server and joins its thread; returns how long that took.
  Clock::duration stop() {
    const auto begin = Clock::now();
    // A second call finds the thread already joined and does nothing, so a test may call stop() to
    // time it and the destructor may call it again.
    if (thread_.joinable()) {
      // Set before the server is stopped: the join waits for handlers still in hold(), and without
      // the flag a stalled one could keep it waiting for up to 5 s, past the 2 s that tests allow.
      stopping_ = true;
      server_.stop();
      thread_.join();
    }
    return Clock::now() - begin;
  }

 private:
  // Sleeps in 5 ms slices instead of once for the whole time, so that a handler notices stopping_
  // soon after stop() sets it.
  void hold(Clock::duration d) {
    const auto end = Clock::now() + d;
    while (!stopping_ && Clock::now() < end) std::this_thread::sleep_for(5ms);
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  // Both atomics cross threads: stopping_ is written by the test and read by handlers, started_
  // the other way round.
  std::atomic<bool> stopping_{false};
  std::atomic<int> started_{0};
};

// Polls until `until` holds or the deadline passes; also records the longest single poll.
bool drive(const std::function<bool()>& until, Clock::duration deadline = 10s, Clock::duration* longest = nullptr) {
  const auto end = Clock::now() + deadline;
  // The condition is tested before the first poll, so one that already holds returns true without
  // polling at all.
  while (!until()) {
    if (Clock::now() > end) return false;
    const auto begin = Clock::now();
    Http::poll();
    // Only the poll itself is timed; the 2 ms sleep and the condition are left out.
    if (longest) *longest = std::max(*longest, Clock::now() - begin);
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

void drive_for(Clock::duration d) {
  // The end is computed once, when the lambda is made. The extra second on the deadline lets the
  // condition, not the timeout, end the loop.
  drive([end = Clock::now() + d] { return Clock::now() >= end; }, d + 1s);
}

// A port on 127.0.0.1 that nothing listens on (bound, read and released).
int unused_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address holds port 0, which asks the kernel to choose a free port; getsockname()
  // then reads back the one it chose.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // libcurl honours proxy variables; the test servers are on this machine.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
  }
  // Runs before the fixture's members are destroyed, so transfers are ended while the server still
  // exists.
  void TearDown() override { Http::shutdown(); }
  TestServer server;
};

TEST_F(HttpTest, OkBodyAsTextAndBytesWithOneCallback) {
  auto text = Http::get(server.url("/hello"));
  auto bin = Http::get(server.url("/binary"));
  int calls = 0;
  HttpRequest* seen = nullptr;
  text->on_done([&](HttpRequest& r) {
    ++calls;
    seen = &r;
  });
  EXPECT_FALSE(text->done());
  ASSERT_TRUE(drive([&] { return text->done() && bin->done(); }));
  // One poll more than needed: the count below must still be 1, so a finished request is not
  // delivered twice.
  Http::poll();
  EXPECT_FALSE(text->network_error()) << text->error();
  EXPECT_FALSE(text->http_error());
  EXPECT_EQ(text->status(), 200);
  EXPECT_EQ(text->error(), "");
  EXPECT_EQ(text->text(), "hello world");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, text.get());
  const std::vector<std::uint8_t> expected{0x00, 0x01, 0x02, 0xff, 0x00, 0x80};
  EXPECT_EQ(bin->bytes(), expected);
  EXPECT_EQ(bin->text().size(), 6u);
  EXPECT_EQ(Http::running(), 0u);
}

TEST_F(HttpTest, NotFoundIsAnHttpErrorWithItsBody) {
  auto r = Http::get(server.url("/missing"));
  ASSERT_TRUE(drive([&] { return r->done(); }));
  EXPECT_FALSE(r->network_error());
  EXPECT_TRUE(r->http_error());
  EXPECT_EQ(r->status(), 404);
  EXPECT_NE(r->error().find("404"), std::string::npos) << r->error();
  EXPECT_EQ(r->text(), "not here");
}

TEST_F(HttpTest, RefusedConnectionIsANetworkError) {
  auto r = Http::get("http://127.0.0.1:" + std::to_string(unused_port()) + "/x");
  ASSERT_TRUE(drive([&] { return r->done(); }));
  EXPECT_TRUE(r->network_error());
  EXPECT_FALSE(r->http_error());
  EXPECT_EQ(r->status(), 0);
  EXPECT_FALSE(r->error().empty());
}

// In a private network nothing is reachable, so name resolution fails at once without a packet
// leaving this machine.
TEST_F(HttpTest, ADnsFailureIsANetworkError) {
  net_test::in_private_network([] {
    // Both timeouts are shorter than the 5 s given to drive(), so even a lookup that hung would
    // end as a failed request rather than as a missed deadline.
    auto r = Http::get("http://no-such-host.invalid/", {.connect_timeout_ms = 3000, .total_timeout_ms = 3000});
    ASSERT_TRUE(drive([&] { return r->done(); }, 5s));
    EXPECT_TRUE(r->network_error());
    EXPECT_EQ(r->status(), 0);
    EXPECT_NE(r->error().find("resolve"), std::string::npos) << r->error();
    Http::shutdown();
  });
}

TEST_F(HttpTest, TlsAgainstAPlainServerIsANetworkError) {
  auto r = Http::get("https://127.0.0.1:" + std::to_string(server.port()) + "/hello", {.total_timeout_ms = 5000});
  ASSERT_TRUE(drive([&] { return r->done(); }));
  EXPECT_TRUE(r->network_error()) << r->status();
  EXPECT_FALSE(r->error().empty());
}

TEST_F(HttpTest, StallPastTheTotalTimeoutIsANetworkErrorAndPollNeverBlocks) {
  const auto begin = Clock::now();
  auto r = Http::get(server.url("/stall"), {.connect_timeout_ms = 1000, .total_timeout_ms = 300});
  Clock::duration longest{};
  ASSERT_TRUE(drive([&] { return r->done(); }, 10s, &longest));
  const auto took = Clock::now() - begin;
  EXPECT_TRUE(r->network_error());
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
  // The lower bound leaves 50 ms of slack under the 300 ms timeout. The upper one stays below the
  // server's 5 s wait, so a late answer cannot pass for a timeout.
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 3s);
  EXPECT_LT(longest, 50ms);  // non-blocking, not a benchmark
  EXPECT_LT(server.stop(), 2s);
}

// One body and the cap it is fetched under. Where `over` is false the cap is also the exact size
// expected of the body.
struct CapCase {
  const char* path;
  std::size_t cap;
  bool over;
};

TEST_F(HttpTest, BodySizeCap) {
  const CapCase cases[] = {
      {"/bytes/65536", 1024, true},     // declared length over the cap
      {"/chunked/65536", 1024, true},   // no length: caught while receiving
      {"/bytes/1024", 1024, false},     // exactly the cap is fine
      {"/chunked/1024", 1024, false},
      {"/bytes/3000", 2000, true},      // a cap that is no multiple of KiB is named in bytes
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = Http::get(server.url(c.path), {.max_bytes = c.cap});
    ASSERT_TRUE(drive([&] { return r->done(); }));
    EXPECT_EQ(r->network_error(), c.over) << r->error();
    if (c.over) {
      // 1024 is a whole KiB and is named "1 KiB"; 2000 is not, so the message gives plain bytes.
      const std::string named = c.cap == 1024 ? "1 KiB" : "2000 bytes";
      EXPECT_NE(r->error().find("cap of " + named), std::string::npos) << r->error();
    } else {
      EXPECT_EQ(r->status(), 200);
      EXPECT_EQ(r->bytes().size(), c.cap);
    }
  }
}

TEST_F(HttpTest, DefaultCapIsNamedIn32MiB) {
  EXPECT_EQ(HttpOptions{}.max_bytes, 32u * 1024 * 1024);
  EXPECT_EQ(HttpOptions{}.connect_timeout_ms, 10'000);
  // Longer than the 10 s drive() waits by default, so a test that relies on this timeout must pass
  // drive() a longer deadline.
  EXPECT_EQ(HttpOptions{}.total_timeout_ms, 60'000);
}

TEST_F(HttpTest, RedirectsUpToFiveAreFollowedAndALoopIsANetworkError) {
  auto five = Http::get(server.url("/hops/5"));
  // Needs one redirect more than the five allowed, so together with /hops/5 it fixes the limit
  // from both sides.
  auto six = Http::get(server.url("/hops/6"));
  auto loop = Http::get(server.url("/loop"));
  ASSERT_TRUE(drive([&] { return five->done() && six->done() && loop->done(); }));
  EXPECT_FALSE(five->network_error()) << five->error();
  EXPECT_EQ(five->text(), "arrived");
  EXPECT_TRUE(six->network_error());
  EXPECT_TRUE(loop->network_error());
  EXPECT_NE(loop->error().find("redirect"), std::string::npos) << loop->error();
}

TEST_F(HttpTest, OnlyHttpAndHttpsSchemesAreFetched) {
  struct Case {
    std::string url;
    std::string named;
  };
  const Case cases[] = {
      {"ftp://127.0.0.1/file", "'ftp'"},
      {"file:///etc/passwd", "'file'"},
      {"gopher://127.0.0.1/", "'gopher'"},
      {"javascript:alert(1)", "'javascript'"},
      {"127.0.0.1/no-scheme", "no scheme"},
      {"", "no scheme"},
  };
  int calls = 0;
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = Http::get(c.url);
    EXPECT_TRUE(r->done());  // at once, without a transfer
    EXPECT_TRUE(r->network_error());
    EXPECT_NE(r->error().find(c.named), std::string::npos) << r->error();
    r->on_done([&](HttpRequest&) { ++calls; });
    // Keeps each request alive past its loop turn; a released request would never have its
    // callback run, and the count below would fall short.
    requests.push_back(r);
  }
  EXPECT_EQ(Http::running(), 0u);
  EXPECT_EQ(calls, 0);  // callbacks come from poll() only
  Http::poll();
  EXPECT_EQ(calls, static_cast<int>(std::size(cases)));

  // Replaces the four letters of "http", showing that the scheme is matched without regard to
  // case.
  auto upper = Http::get(server.url("/hello").replace(0, 4, "HTTP"));
  ASSERT_TRUE(drive([&] { return upper->done(); }));
  EXPECT_EQ(upper->text(), "hello world") << upper->error();
}

TEST_F(HttpTest, ARequestReleasedWhileRunningIsNeverDelivered) {
  bool delivered = false;
  auto r = Http::get(server.url("/slow"));
  r->on_done([&](HttpRequest&) { delivered = true; });
  // Waits for the server to see the request, so that the release below hits a running transfer and
  // not one that has yet to start.
  ASSERT_TRUE(drive([&] { return server.started() == 1; }));
  EXPECT_EQ(Http::running(), 1u);
  r.reset();  // its owner was destroyed
  EXPECT_EQ(Http::running(), 0u);
  drive_for(900ms);  // past the moment the server answers
  EXPECT_FALSE(delivered);
  EXPECT_LT(server.stop(), 2s);
}

TEST_F(HttpTest, ARequestReleasedBeforeItsFirstPollIsNeverStarted) {
  bool delivered = false;
  // The only reference is the temporary, which goes at the end of this statement, before anything
  // polls.
  Http::get(server.url("/hello"))->on_done([&](HttpRequest&) { delivered = true; });
  EXPECT_EQ(Http::running(), 0u);
  drive_for(200ms);
  EXPECT_FALSE(delivered);
}

TEST_F(HttpTest, CancelEndsWithANetworkErrorAndNoCallback) {
  bool delivered = false;
  auto r = Http::get(server.url("/stall"));
  r->on_done([&](HttpRequest&) { delivered = true; });
  ASSERT_TRUE(drive([&] { return server.started() == 1; }));
  r->cancel();
  EXPECT_TRUE(r->done());
  EXPECT_TRUE(r->network_error());
  EXPECT_NE(r->error().find("cancelled"), std::string::npos);
  EXPECT_EQ(Http::running(), 0u);
  // A callback set after the cancel is not run either, whereas one set on a request that finished
  // normally runs at the next poll.
  r->on_done([&](HttpRequest&) { delivered = true; });
  drive_for(100ms);
  EXPECT_FALSE(delivered);
  EXPECT_LT(server.stop(), 2s);
}

// Each runtime runs its own transfers. One still running when its runtime goes ends cancelled
// with no callback, and the request, let go later, has nothing of that runtime left to touch.
TEST_F(HttpTest, EachRuntimeRunsItsOwnTransfersAndOneOutlivingItsRuntimeEndsCancelled) {
  auto other = std::make_unique<engine::Runtime>();
  std::shared_ptr<HttpRequest> held;
  bool delivered = false;
  {
    engine::Runtime::Use use(*other);
    held = Http::get(server.url("/stall"));
    held->on_done([&](HttpRequest&) { delivered = true; });
    ASSERT_TRUE(drive([&] { return server.started() == 1; }));
  }
  // Back in the test's own runtime, whose count leaves out the transfer held by the other one.
  EXPECT_EQ(Http::running(), 0u);
  auto mine = Http::get(server.url("/hello"));
  ASSERT_TRUE(drive([&] { return mine->done(); }));
  EXPECT_EQ(mine->text(), "hello world");
  {
    engine::Runtime::Use use(*other);
    // The polls that fetched `mine` moved only this test's runtime on, so the other transfer is
    // still running.
    EXPECT_EQ(Http::running(), 1u);
    EXPECT_FALSE(held->done());
  }
  // Destroying the runtime ends its transfer while `held` still refers to the request, which must
  // stay readable.
  other.reset();
  EXPECT_TRUE(held->done());
  EXPECT_TRUE(held->network_error());
  EXPECT_NE(held->error().find("cancelled"), std::string::npos);
  drive_for(100ms);
  EXPECT_FALSE(delivered);
  held.reset();
  EXPECT_LT(server.stop(), 2s);
}

TEST_F(HttpTest, CancelAllAndShutdownThenStartAgain) {
  auto a = Http::get(server.url("/stall"));
  auto b = Http::get(server.url("/stall"));
  ASSERT_TRUE(drive([&] { return server.started() == 2; }));
  Http::cancel_all();
  EXPECT_TRUE(a->done() && a->network_error());
  EXPECT_TRUE(b->done() && b->network_error());
  Http::shutdown();
  auto c = Http::get(server.url("/hello"));
  ASSERT_TRUE(drive([&] { return c->done(); }));
  EXPECT_EQ(c->text(), "hello world");
  EXPECT_LT(server.stop(), 2s);
}

TEST_F(HttpTest, CallbackSetOnADoneRequestRunsAtTheNextPoll) {
  auto r = Http::get(server.url("/hello"));
  ASSERT_TRUE(drive([&] { return r->done(); }));
  // Uses up a poll while no callback is set, so the one added below cannot have been delivered
  // with the completion itself.
  Http::poll();
  int calls = 0;
  r->on_done([&](HttpRequest&) { ++calls; });
  EXPECT_EQ(calls, 0);
  Http::poll();
  Http::poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, AThrowingCallbackIsLoggedAndOthersStillRun) {
  engine::log::Capture capture;
  engine::log::set_console(false);
  // Both schemes are refused at once, so the two requests are already done and a single poll
  // delivers both callbacks.
  auto bad = Http::get("ftp://x/");
  auto good = Http::get("gopher://x/");
  bad->on_done([](HttpRequest&) { throw std::runtime_error("boom"); });
  bool ran = false;
  good->on_done([&](HttpRequest&) { ran = true; });
  Http::poll();
  engine::log::set_console(true);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(capture.contains(engine::log::Level::error, "boom"));
}

TEST_F(HttpTest, ACallbackMayStartTheNextRequest) {
  std::shared_ptr<HttpRequest> second;
  auto first = Http::get(server.url("/hello"));
  // Starts a request from inside poll(), while callbacks are being run. `second` is empty until
  // then, which is why the condition below tests it before using it.
  first->on_done([&](HttpRequest&) { second = Http::get(server.url("/binary")); });
  ASSERT_TRUE(drive([&] { return second && second->done(); }));
  EXPECT_EQ(second->bytes().size(), 6u);
}

}  // namespace
