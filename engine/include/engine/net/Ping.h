#pragma once
// Ping of an IPv4 address, checked without blocking (main thread only).
//
// Method, chosen when the ping is created (PingMethod::automatic):
//   1. an ICMP datagram socket (SOCK_DGRAM, IPPROTO_ICMP), where net.ipv4.ping_group_range lets
//      the process's group use one;
//   2. a raw ICMP socket, where the process may open one (root or CAP_NET_RAW);
//   3. otherwise the time of a non-blocking TCP connect to the configured port.
// The echo request (or SYN) is sent at creation; the answer is looked for by done() and by
// Ping::poll_all(), which the engine calls once a frame. The round-trip time is the kernel's
// (ICMP: receive timestamp minus send time; TCP: the handshake RTT from TCP_INFO), so it does not
// depend on how often the ping is polled.
// A ping that never answers stays not done and not failed: the caller applies its own time-out.
// Its socket is closed when it answers, fails or is destroyed.

#include <cstdint>
#include <string>

namespace engine::net {

enum class PingMethod { automatic, icmp_datagram, icmp_raw, tcp_connect };

const char* ping_method_name(PingMethod method);

class Ping {
 public:
  // Starts a ping of `address` (dotted IPv4, e.g. "127.0.0.1"). `tcp_port` is used only by the
  // TCP fallback. An invalid address, or a forced method that cannot be used, makes a failed ping
  // (logged as a warning); nothing is thrown.
  explicit Ping(std::string address, int tcp_port = 80, PingMethod method = PingMethod::automatic);
  ~Ping();
  Ping(const Ping&) = delete;
  Ping& operator=(const Ping&) = delete;

  // Checks the socket without blocking; true once the address answered (then time_ms() >= 0).
  // A failed ping is never done.
  bool done();
  // Round-trip time in whole milliseconds (rounded down); -1 until answered, and forever if it
  // never answers.
  int time_ms() const { return time_ms_; }
  // True when this ping cannot answer any more: invalid address, no usable socket, send error,
  // refused TCP connect, or an ICMP error for the request (raw sockets only).
  bool failed() const { return failed_; }
  // The method in use (automatic only for a ping that failed before choosing one).
  PingMethod method() const { return method_; }
  const std::string& address() const { return address_; }

  // Checks every live ping (the engine calls it once a frame). Never blocks.
  static void poll_all();

 private:
  void start(PingMethod requested);
  bool open_icmp(bool raw);
  bool open_tcp();
  void check();
  void check_icmp();
  void check_tcp();
  void answer(std::int64_t rtt_us);
  void fail(const std::string& why);
  void close_socket();

  std::string address_;
  int tcp_port_;
  PingMethod method_ = PingMethod::automatic;
  std::uint32_t addr_be_ = 0;  // network byte order
  int fd_ = -1;
  std::uint16_t ident_ = 0;
  std::uint16_t sequence_ = 0;
  std::int64_t sent_realtime_ns_ = 0;
  std::int64_t sent_steady_ns_ = 0;
  int time_ms_ = -1;
  bool failed_ = false;
};

}  // namespace engine::net
