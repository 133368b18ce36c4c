// Ping of an IPv4 address: ICMP datagram socket, raw ICMP socket, or TCP connect time.
//
// Sections: helpers (clocks, checksum, the live list) / creation and method choice / ICMP check /
// TCP check / results.
//
// Rules: every socket is non-blocking and every check uses MSG_DONTWAIT or poll() with a zero
// time-out, so nothing here ever waits. A raw socket sees every ICMP packet of the host, so a
// reply counts only when its source, identifier and sequence number are ours; a datagram socket
// gets only replies to its own identifier (the kernel's choice), so source and sequence are checked.

#include "engine/net/Ping.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <vector>

#include <arpa/inet.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::net {
namespace {

constexpr std::size_t kPayload = 32;

std::int64_t now_ns(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::uint16_t checksum(const std::uint8_t* data, std::size_t len) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < len; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
  if (len % 2) sum += static_cast<std::uint32_t>(data[len - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return htons(static_cast<std::uint16_t>(~sum & 0xffff));
}

PerRuntime<std::vector<Ping*>>& live_slot() {
  static PerRuntime<std::vector<Ping*>> pings;
  return pings;
}
std::vector<Ping*>& live() { return *live_slot(); }

// Identifiers and sequence numbers only. Process-wide on purpose: a raw socket sees every echo
// reply of the host, so two runtimes' pings must not share one.
std::uint16_t next_counter() {
  static std::uint16_t counter = static_cast<std::uint16_t>(now_ns(CLOCK_MONOTONIC) ^ getpid());
  return ++counter;
}

std::string errno_text(int err) { return std::strerror(err); }

}  // namespace

const char* ping_method_name(PingMethod method) {
  switch (method) {
    case PingMethod::automatic: return "automatic";
    case PingMethod::icmp_datagram: return "ICMP datagram socket";
    case PingMethod::icmp_raw: return "raw ICMP socket";
    case PingMethod::tcp_connect: return "TCP connect";
  }
  return "automatic";
}

Ping::Ping(std::string address, int tcp_port, PingMethod method) : address_(std::move(address)), tcp_port_(tcp_port) {
  live().push_back(this);
  in_addr addr{};
  if (inet_pton(AF_INET, address_.c_str(), &addr) != 1) {
    fail("invalid IPv4 address");
    return;
  }
  addr_be_ = addr.s_addr;
  start(method);
}

Ping::~Ping() {
  close_socket();
  if (auto* v = live_slot().find()) std::erase(*v, this);  // not made again at teardown
}

void Ping::start(PingMethod requested) {
  switch (requested) {
    case PingMethod::automatic:
      if (open_icmp(false) || open_icmp(true) || open_tcp()) return;
      fail("no socket can be opened: " + errno_text(errno));
      return;
    case PingMethod::icmp_datagram:
    case PingMethod::icmp_raw:
      if (!open_icmp(requested == PingMethod::icmp_raw))
        fail(std::string(ping_method_name(requested)) + " not available: " + errno_text(errno));
      return;
    case PingMethod::tcp_connect:
      if (!open_tcp()) fail("TCP socket not available: " + errno_text(errno));
      return;
  }
}

// Opens the socket and sends one echo request. False only when the socket cannot be opened
// (the caller may fall back); a send error is a failed ping.
bool Ping::open_icmp(bool raw) {
  const int fd = socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) return false;
  fd_ = fd;
  method_ = raw ? PingMethod::icmp_raw : PingMethod::icmp_datagram;
  const int on = 1;
  setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
  if (raw) {
    icmp_filter filter{};
    filter.data = ~((1U << ICMP_ECHOREPLY) | (1U << ICMP_DEST_UNREACH) | (1U << ICMP_TIME_EXCEEDED));
    setsockopt(fd_, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
  }
  ident_ = next_counter();
  sequence_ = next_counter();

  std::uint8_t packet[sizeof(icmphdr) + kPayload] = {};
  icmphdr header{};
  header.type = ICMP_ECHO;
  header.code = 0;
  header.un.echo.id = htons(ident_);  // a datagram socket replaces it with its own identifier
  header.un.echo.sequence = htons(sequence_);
  std::memcpy(packet, &header, sizeof header);
  for (std::size_t i = 0; i < kPayload; ++i) packet[sizeof header + i] = static_cast<std::uint8_t>('a' + i % 26);
  const std::uint16_t sum = checksum(packet, sizeof packet);
  std::memcpy(packet + offsetof(icmphdr, checksum), &sum, sizeof sum);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = addr_be_;
  // Times are taken before sending: on loopback the reply can be queued before sendto returns.
  sent_realtime_ns_ = now_ns(CLOCK_REALTIME);
  sent_steady_ns_ = now_ns(CLOCK_MONOTONIC);
  if (sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
    fail(std::string("cannot send (") + ping_method_name(method_) + "): " + errno_text(errno));
  }
  return true;
}

bool Ping::open_tcp() {
  method_ = PingMethod::tcp_connect;
  if (tcp_port_ < 1 || tcp_port_ > 65535) {
    fail("invalid TCP port " + std::to_string(tcp_port_));
    return true;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  fd_ = fd;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(tcp_port_));
  to.sin_addr.s_addr = addr_be_;
  sent_realtime_ns_ = now_ns(CLOCK_REALTIME);
  sent_steady_ns_ = now_ns(CLOCK_MONOTONIC);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0 && errno != EINPROGRESS) {
    fail("TCP connect to port " + std::to_string(tcp_port_) + " failed: " + errno_text(errno));
  }
  return true;
}

bool Ping::done() {
  check();
  return time_ms_ >= 0;
}

void Ping::poll_all() {
  for (Ping* p : live()) p->check();
}

void Ping::check() {
  if (fd_ < 0 || failed_ || time_ms_ >= 0) return;
  if (method_ == PingMethod::tcp_connect)
    check_tcp();
  else
    check_icmp();
}

void Ping::check_icmp() {
  const bool raw = method_ == PingMethod::icmp_raw;
  for (;;) {
    alignas(8) std::uint8_t buffer[2048];
    alignas(cmsghdr) char control[256];
    sockaddr_in from{};
    iovec iov{buffer, sizeof buffer};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(fd_, &msg, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) fail("receive failed: " + errno_text(errno));
      return;
    }
    const std::uint8_t* p = buffer;
    std::size_t len = static_cast<std::size_t>(n);
    if (raw) {  // a raw socket's packet starts with the IP header
      if (len < sizeof(iphdr)) continue;
      const std::size_t ihl = static_cast<std::size_t>(buffer[0] & 0x0f) * 4;
      if (ihl < sizeof(iphdr) || len < ihl) continue;
      p += ihl;
      len -= ihl;
    }
    if (len < sizeof(icmphdr)) continue;
    icmphdr icmp{};
    std::memcpy(&icmp, p, sizeof icmp);
    if (icmp.type == ICMP_ECHOREPLY) {
      if (from.sin_addr.s_addr != addr_be_ || ntohs(icmp.un.echo.sequence) != sequence_) continue;
      if (raw && ntohs(icmp.un.echo.id) != ident_) continue;
      std::int64_t rtt_ns = -1;
      for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
          timespec ts{};
          std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
          rtt_ns = static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec - sent_realtime_ns_;
        }
      }
      if (rtt_ns < 0) rtt_ns = now_ns(CLOCK_MONOTONIC) - sent_steady_ns_;  // no stamp, or the clock moved
      answer(rtt_ns / 1000);
      return;
    }
    if (raw && (icmp.type == ICMP_DEST_UNREACH || icmp.type == ICMP_TIME_EXCEEDED)) {
      // The error quotes our IP header and the first 8 bytes of our echo request.
      const std::uint8_t* inner = p + sizeof(icmphdr);
      std::size_t inner_len = len - sizeof(icmphdr);
      if (inner_len < sizeof(iphdr)) continue;
      iphdr ip{};
      std::memcpy(&ip, inner, sizeof ip);
      const std::size_t ihl = static_cast<std::size_t>(ip.ihl) * 4;
      if (ihl < sizeof(iphdr) || inner_len < ihl + sizeof(icmphdr)) continue;
      icmphdr echo{};
      std::memcpy(&echo, inner + ihl, sizeof echo);
      if (ip.daddr != addr_be_ || echo.type != ICMP_ECHO || ntohs(echo.un.echo.id) != ident_ ||
          ntohs(echo.un.echo.sequence) != sequence_)
        continue;
      fail(icmp.type == ICMP_DEST_UNREACH ? "destination unreachable" : "time to live exceeded");
      return;
    }
  }
}

void Ping::check_tcp() {
  pollfd pfd{fd_, POLLOUT, 0};
  const int ready = ::poll(&pfd, 1, 0);
  if (ready <= 0 || !(pfd.revents & (POLLOUT | POLLERR | POLLHUP))) return;
  int err = 0;
  socklen_t err_len = sizeof err;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &err_len) < 0) err = errno;
  if (err != 0) {
    fail("TCP connect to port " + std::to_string(tcp_port_) + " failed: " + errno_text(err));
    return;
  }
  // The kernel's handshake round trip, independent of when we looked; else the time we saw it.
  tcp_info info{};
  socklen_t info_len = sizeof info;
  std::int64_t rtt_us = -1;
  if (getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &info_len) == 0 && info.tcpi_rtt > 0) rtt_us = info.tcpi_rtt;
  if (rtt_us < 0) rtt_us = (now_ns(CLOCK_MONOTONIC) - sent_steady_ns_) / 1000;
  answer(rtt_us);
}

void Ping::answer(std::int64_t rtt_us) {
  time_ms_ = static_cast<int>(std::max<std::int64_t>(0, rtt_us / 1000));
  close_socket();
}

void Ping::fail(const std::string& why) {
  failed_ = true;
  close_socket();
  log::warningf("Ping {}: {}", address_, why);
}

void Ping::close_socket() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace engine::net
