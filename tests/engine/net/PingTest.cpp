// engine::net::Ping. Every target is on this machine: 127.0.0.1, or 192.0.2.1 inside a private
// network namespace where it is routed into loopback and dropped (see PrivateNetwork.h).

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PrivateNetwork.h"
#include "engine/core/Log.h"
#include "engine/net/Ping.h"
#include "engine/net/Reachability.h"

namespace {

using namespace std::chrono_literals;
using engine::net::Ping;
using engine::net::PingMethod;
using Clock = std::chrono::steady_clock;

// Polls the way the engine does (poll_all once a "frame") until the ping answers or fails.
bool wait_answer(Ping& p, Clock::duration deadline = 3s) {
  const auto end = Clock::now() + deadline;
  while (Clock::now() < end) {
    Ping::poll_all();
    if (p.done() || p.failed()) return p.done();
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// A TCP listener on 127.0.0.1 with an ephemeral port; with `fill_backlog`, its accept queue is
// made full so that the kernel drops every further SYN (a connect that never answers).
class Listener {
 public:
  explicit Listener(bool fill_backlog = false) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, fill_backlog ? 0 : 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (fill_backlog) {
      filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);  // waits in the full queue
    }
  }
  ~Listener() {
    if (filler_ >= 0) close(filler_);
    close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int filler_ = -1;
  int port_ = 0;
};

int unused_port() {
  Listener l;
  return l.port();  // closed again when `l` goes
}

int open_fds() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

TEST(Ping, LoopbackAnswersWithATime) {
  Listener listener;  // so that the TCP fallback (no ICMP socket allowed) has a port that answers
  Ping p("127.0.0.1", listener.port());
  ASSERT_TRUE(wait_answer(p)) << "method " << engine::net::ping_method_name(p.method());
  EXPECT_GE(p.time_ms(), 0);
  EXPECT_LT(p.time_ms(), 1000);
  EXPECT_FALSE(p.failed());
  EXPECT_NE(p.method(), PingMethod::automatic);
  EXPECT_TRUE(p.done());  // stays done
}

TEST(Ping, EachMethodAnswersOnLoopbackWhereItCanBeUsed) {
  Listener listener;
  for (PingMethod m : {PingMethod::icmp_datagram, PingMethod::icmp_raw, PingMethod::tcp_connect}) {
    SCOPED_TRACE(engine::net::ping_method_name(m));
    engine::log::Capture capture;
    engine::log::set_console(false);
    Ping p("127.0.0.1", listener.port(), m);
    engine::log::set_console(true);
    if (p.failed() && capture.contains("not available")) continue;  // not allowed for this process
    ASSERT_TRUE(wait_answer(p));
    EXPECT_EQ(p.method(), m);
    EXPECT_GE(p.time_ms(), 0);
  }
}

TEST(Ping, ManyPingsAtOnceEachGetTheirOwnAnswer) {
  Listener listener;
  std::vector<std::unique_ptr<Ping>> pings;
  for (int i = 0; i < 8; ++i) pings.push_back(std::make_unique<Ping>("127.0.0.1", listener.port()));
  const auto end = Clock::now() + 3s;
  auto all_done = [&] {
    for (auto& p : pings)
      if (!p->done()) return false;
    return true;
  };
  while (!all_done() && Clock::now() < end) std::this_thread::sleep_for(1ms);
  for (auto& p : pings) {
    EXPECT_TRUE(p->done());
    EXPECT_GE(p->time_ms(), 0);
  }
}

TEST(Ping, TcpConnectToAClosedPortFails) {
  engine::log::Capture capture;
  engine::log::set_console(false);
  Ping p("127.0.0.1", unused_port(), PingMethod::tcp_connect);
  EXPECT_FALSE(wait_answer(p));
  engine::log::set_console(true);
  EXPECT_TRUE(p.failed());
  EXPECT_FALSE(p.done());
  EXPECT_EQ(p.time_ms(), -1);
}

TEST(Ping, AnInvalidAddressFailsAndIsLogged) {
  for (const char* address : {"", "abc", "256.1.1.1", "1.2.3", "127.0.0.1 ", "::1", "127.0.0.1:80"}) {
    SCOPED_TRACE(address);
    engine::log::Capture capture;
    engine::log::set_console(false);
    Ping p(address);
    Ping::poll_all();
    engine::log::set_console(true);
    EXPECT_TRUE(p.failed());
    EXPECT_FALSE(p.done());
    EXPECT_EQ(p.time_ms(), -1);
    EXPECT_TRUE(capture.contains(engine::log::Level::warning, "invalid IPv4 address"));
  }
}

TEST(Ping, AConnectThatNeverAnswersStaysPendingAndPollsReturnAtOnce) {
  Listener full(/*fill_backlog=*/true);
  Ping p("127.0.0.1", full.port(), PingMethod::tcp_connect);
  Clock::duration longest{};
  const auto end = Clock::now() + 300ms;
  while (Clock::now() < end) {
    const auto begin = Clock::now();
    Ping::poll_all();
    const bool done = p.done();
    longest = std::max(longest, Clock::now() - begin);
    ASSERT_FALSE(done);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(p.failed());
  EXPECT_EQ(p.time_ms(), -1);
  EXPECT_LT(longest, 50ms);  // non-blocking, not a benchmark
}

TEST(Ping, SocketsAreClosedOnDestruction) {
  const int before = open_fds();
  {
    Listener full(/*fill_backlog=*/true);
    std::vector<std::unique_ptr<Ping>> pings;
    pings.push_back(std::make_unique<Ping>("127.0.0.1"));
    pings.push_back(std::make_unique<Ping>("127.0.0.1", full.port(), PingMethod::tcp_connect));
    pings.push_back(std::make_unique<Ping>("127.0.0.1", full.port(), PingMethod::icmp_raw));
    Ping::poll_all();
  }
  EXPECT_EQ(open_fds(), before);
}

// In a private network: 192.0.2.1 is routed into loopback and dropped, so it never answers.
TEST(Ping, AnUnroutableAddressIsNotDoneAndPollsReturnAtOnce) {
  net_test::in_private_network([] {
    std::vector<std::unique_ptr<Ping>> pings;
    for (PingMethod m : {PingMethod::automatic, PingMethod::icmp_datagram, PingMethod::icmp_raw, PingMethod::tcp_connect})
      pings.push_back(std::make_unique<Ping>("192.0.2.1", 80, m));
    Clock::duration longest{};
    const auto end = Clock::now() + 300ms;
    while (Clock::now() < end) {
      const auto begin = Clock::now();
      Ping::poll_all();
      for (auto& p : pings) EXPECT_FALSE(p->done());
      longest = std::max(longest, Clock::now() - begin);
      std::this_thread::sleep_for(5ms);
    }
    for (auto& p : pings) {
      SCOPED_TRACE(engine::net::ping_method_name(p->method()));
      EXPECT_FALSE(p->failed());
      EXPECT_EQ(p->time_ms(), -1);
    }
    EXPECT_LT(longest, 50ms);  // non-blocking, not a benchmark
  });
}

// ping_group_range is closed on most hosts; the private network opens it, so the datagram path
// (the one an ordinary user gets) is exercised too.
TEST(Ping, DatagramSocketAnswersWhereTheSystemAllowsIt) {
  net_test::in_private_network([] {
    Ping automatic("127.0.0.1");
    ASSERT_TRUE(wait_answer(automatic));
    EXPECT_EQ(automatic.method(), PingMethod::icmp_datagram);
    EXPECT_GE(automatic.time_ms(), 0);
  });
}

TEST(Reachability, NoneWithOnlyLoopback) {
  net_test::in_private_network([] {
    engine::net::force_reachability(std::nullopt);
    EXPECT_EQ(engine::net::reachability(), engine::net::Reachability::none);
  });
}

}  // namespace
