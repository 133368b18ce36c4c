#pragma once
// Runs the current test again in a child process inside a network namespace of its own, so that a
// test can send to an address that never answers, or fail a name look-up, without any packet
// leaving this machine.
//
// The namespace has only the loopback interface (up), a route 192.0.2.0/24 (TEST-NET-1) via
// loopback, where the kernel drops what it receives (nothing there is local and it does not
// forward), and net.ipv4.ping_group_range opened to every group, so ICMP datagram sockets work.
// Needs CAP_SYS_ADMIN and CAP_NET_ADMIN (root here and in CI); the test is skipped without them.
//
// The child is a fresh exec of this test binary filtered to the current test (forking a process
// that has threads and then running it is unsafe); between fork and exec it makes system calls
// only. Its output is shown when it fails.

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <net/route.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace net_test {

inline constexpr const char* kChildVariable = "PLAYROOMS_TEST_PRIVATE_NETWORK";
inline constexpr int kSetupFailed = 77;

// System calls only: runs between fork and exec.
inline bool setup_private_network() {
  if (unshare(CLONE_NEWNET) != 0) return false;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq ifr{};
  std::memcpy(ifr.ifr_name, "lo", 3);
  bool ok = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
  ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP | IFF_RUNNING);
  ok = ok && ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
  rtentry route{};
  auto* dst = reinterpret_cast<sockaddr_in*>(&route.rt_dst);
  auto* mask = reinterpret_cast<sockaddr_in*>(&route.rt_genmask);
  dst->sin_family = AF_INET;
  dst->sin_addr.s_addr = htonl(0xC0000200);  // 192.0.2.0
  mask->sin_family = AF_INET;
  mask->sin_addr.s_addr = htonl(0xFFFFFF00);
  route.rt_flags = RTF_UP;
  char dev[] = "lo";
  route.rt_dev = dev;
  ok = ok && ioctl(fd, SIOCADDRT, &route) == 0;
  close(fd);
  const int range = open("/proc/sys/net/ipv4/ping_group_range", O_WRONLY | O_CLOEXEC);
  if (range < 0) return false;
  static const char all_groups[] = "0 2147483647\n";
  ok = ok && write(range, all_groups, sizeof all_groups - 1) == static_cast<ssize_t>(sizeof all_groups - 1);
  close(range);
  return ok;
}

// In the parent: runs the current test in the child and reports its outcome (skips when the
// namespace cannot be made). In the child: runs `body`.
inline void in_private_network(const std::function<void()>& body) {
  if (std::getenv(kChildVariable)) {
    body();
    return;
  }
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::vector<std::string> args{"/proc/self/exe", filter, "--gtest_brief=1"};
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
  env_strings.push_back(std::string(kChildVariable) + "=1");
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    if (!setup_private_network()) _exit(kSetupFailed);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status) << "\n" << output;
  if (WEXITSTATUS(status) == kSetupFailed) GTEST_SKIP() << "no private network namespace here (needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "in the private network:\n" << output;
}

}  // namespace net_test
