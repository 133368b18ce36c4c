#pragma once
// A private X server (Xvfb) for tests that open real windows: started once per test program on
// a display number it picks itself, with DISPLAY and SDL's video driver pointed at it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "XGrab.h"

namespace window_test {

class Xvfb {
 public:
  static Xvfb& get() {
    static Xvfb x;
    return x;
  }
  // False (with the reason in why()) when no X server could be started.
  bool running() const { return pid_ > 0; }
  const std::string& why() const { return why_; }
  const std::string& display() const { return display_; }
  // Starts a window manager (openbox) on the display, as a desktop has: full screen, minimising
  // and focus need one. False when none can be started.
  bool has_window_manager() const { return wm_ > 0; }
  bool start_window_manager() {
    if (wm_ > 0) return true;
    if (!running()) return false;
    wm_ = ::fork();
    if (wm_ == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (wm_ < 0 || !wait_for_window_manager(10)) {
      why_ = "no window manager (is the openbox package installed?)";
      return false;
    }
    return true;
  }

 private:
  Xvfb() {
    int fds[2];
    if (::pipe(fds) != 0) {
      why_ = "no pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1600x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      why_ = "cannot fork";
      ::close(fds[0]);
      return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      why_ = "Xvfb did not start (is the xvfb package installed?)";
      stop();
      return;
    }
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~Xvfb() { stop(); }
  void stop() {
    end(wm_);
    end(pid_);
  }
  // Asks a helper process to end, and kills it when it has not ended within 2 s: a server stuck on
  // a busy machine must not hold the test until CTest's timeout.
  static void end(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i) ::usleep(10000);
    if (::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }

  pid_t pid_ = -1, wm_ = -1;
  std::string display_, why_;
};

// Skips the test when no X server can be had.
#define REQUIRE_X_SERVER()                                                               \
  do {                                                                                   \
    if (!::window_test::Xvfb::get().running()) GTEST_SKIP() << ::window_test::Xvfb::get().why(); \
  } while (0)

// Skips the test when no window manager can be had.
#define REQUIRE_WINDOW_MANAGER()                                                                        \
  do {                                                                                                  \
    if (!::window_test::Xvfb::get().start_window_manager()) GTEST_SKIP() << ::window_test::Xvfb::get().why(); \
  } while (0)

}  // namespace window_test
