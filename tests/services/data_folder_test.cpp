// The services' files in the data folder against planted links and oversized files, and the
// descriptors a spawned helper receives.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "services/DesktopAnalytics.h"
#include "services/DesktopNotifications.h"
#include "services/DesktopShareSheet.h"
#include "services/Spawn.h"
#include "services/fakes/FakeServices.h"

namespace services {
namespace {

namespace fs = std::filesystem;
using engine::log::Level;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

NotificationRequest reminder() { return {"Playrooms", "Come back and play", 60, "icon_0", "icon_1", "Opened"}; }

TEST(DataFolder, PlantedLinksAreNotFollowedAndTheirTargetsStayByteIdentical) {
  const struct {
    const char* link;     // planted in the data folder
    const char* written;  // the file the service must write on its own
    std::function<void(const fs::path& dir)> use;
  } cases[] = {
      {"notifications.json", "notifications.json",
       [](const fs::path& d) {
         fakes::FakeToasts toasts;
         DesktopNotifications n(d, toasts, 1000);
         EXPECT_TRUE(n.pending().empty());  // the target's notifications are not read
         n.schedule(reminder());
       }},
      {"notifications.json.tmp", "notifications.json",
       [](const fs::path& d) {
         fakes::FakeToasts toasts;
         DesktopNotifications n(d, toasts, 1000);
         n.schedule(reminder());
       }},
      {"analytics.jsonl", "analytics.jsonl",
       [](const fs::path& d) { DesktopAnalytics(d, [] { return 1.0; }).log_event("RewardedAd"); }},
      {"shares.jsonl", "shares.jsonl",
       [](const fs::path& d) {
         fakes::FakeToasts toasts;
         DesktopShareSheet(d, toasts, [] { return 1.0; }).share({"text", "subject", {}});
       }},
  };
  // An outside file the link points at: one that would parse as notifications, one that is empty.
  const std::string targets[] = {
      R"({"next_id": 2, "pending": [{"id": 1, "title": "outside", "text": "x", "fire_at": 0}]})", ""};
  for (const auto& c : cases) {
    for (const std::string& bytes : targets) {
      SCOPED_TRACE(std::string(c.link) + (bytes.empty() ? " -> an empty file" : " -> a JSON file"));
      testing::TempDir root;
      const fs::path dir = root.path() / "data";
      fs::create_directories(dir);
      const fs::path outside = root.path() / "outside.json";
      std::ofstream(outside, std::ios::binary) << bytes;
      fs::create_symlink(outside, dir / c.link);
      engine::log::Capture log;
      c.use(dir);
      EXPECT_TRUE(read_file(outside) == bytes);
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / c.written)));
      EXPECT_FALSE(read_file(dir / c.written).empty());
      EXPECT_EQ(log.count(Level::error), 0);
    }
  }
}

TEST(DataFolder, ANotificationsFileOverTheCapIsRefusedUnreadAndMovedAside) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "notifications.json";
  std::ofstream(file) << "{";
  fs::resize_file(file, 1ull << 30);  // sparse: a gigabyte that costs no disk
  engine::log::Capture log;
  fakes::FakeToasts toasts;
  DesktopNotifications n(dir.path(), toasts, 1000);
  EXPECT_EQ(log.count(Level::error, "is damaged"), 1);
  EXPECT_TRUE(log.contains(Level::error, "more than the 8388608 allowed"));
  EXPECT_EQ(fs::file_size(dir.path() / "notifications.corrupt-1.json"), 1ull << 30);
  EXPECT_TRUE(n.schedule(reminder()));
  EXPECT_TRUE(fs::file_size(file) < 4096);
}

// The descriptor numbers open in process `pid`.
std::set<int> descriptors_of(pid_t pid) {
  std::set<int> fds;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) fds.insert(std::stoi(e.path().filename()));
  return fds;
}

TEST(Spawn, TheHelperGetsTheStandardDescriptorsOnly) {
  // Descriptors a library might open without close-on-exec, as the font and the log were.
  const int plain = ::open("/dev/null", O_RDONLY);
  int pipe_fds[2];
  ASSERT_GE(plain, 0);
  ASSERT_EQ(::pipe(pipe_fds), 0);
  std::string error;
  const auto pid = spawn_program("sleep", {"30"}, &error);
  ASSERT_TRUE(pid) << error;
  // posix_spawn returns once the program runs, but its loader may still hold a library open for a
  // moment; an inherited descriptor stays for good, so wait for the set to settle.
  std::set<int> fds = descriptors_of(*pid);
  for (int i = 0; i < 200 && fds != std::set<int>{0, 1, 2}; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fds = descriptors_of(*pid);
  }
  kill(*pid, SIGKILL);
  waitpid(*pid, nullptr, 0);
  ::close(plain);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  EXPECT_EQ(fds, (std::set<int>{0, 1, 2}));
}

}  // namespace
}  // namespace services
