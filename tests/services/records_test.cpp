// Analytics and share lines in the data folder, and toast timing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "services/DesktopAnalytics.h"
#include "services/DesktopShareSheet.h"
#include "services/ToastQueue.h"

namespace services {
namespace {

using engine::log::Level;
using nlohmann::json;

// Parses each line on its own, so a record spread over two lines makes json::parse throw and fails
// the test. A file that cannot be opened gives an empty list.
std::vector<json> read_lines(const std::filesystem::path& path) {
  std::vector<json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

TEST(Analytics, EachEventIsOneTypedJsonLine) {
  services::testing::TempDir dir;
  // The clock is passed in, so the time is fixed; a fraction of .5 is exact in binary and can be
  // compared for equality.
  DesktopAnalytics analytics(dir.path(), [] { return 1700000000.5; });
  analytics.log_event("Self Retention", {{"AssignAdIds", "0.25"}});
  // The scene value holds quotes and a line break. Both must be escaped in the file, or this event
  // would no longer be one line.
  analytics.log_event("RewardedAd", {{"count", 3}, {"ratio", 0.5f}, {"shown", true}, {"scene", "Main \"Menu\"\n"}});
  analytics.log_event("NoParams");

  const auto lines = read_lines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], json::parse(R"({"time": 1700000000.5, "event": "Self Retention",
                                      "params": {"AssignAdIds": "0.25"}})"));
  EXPECT_EQ(lines[1]["params"], json::parse(R"({"count": 3, "ratio": 0.5, "shown": true, "scene": "Main \"Menu\"\n"})"));
  // The JSON library treats 3 and 3.0 as equal, so the comparison above cannot tell whether the
  // count stayed an integer.
  EXPECT_TRUE(lines[1]["params"]["count"].is_number_integer());
  // An event without parameters still carries "params", as an empty object.
  EXPECT_EQ(lines[2]["params"], json::object());
}

TEST(Analytics, RefusesNamelessEventsAndLogsWriteFailures) {
  services::testing::TempDir dir;
  // A regular file where a folder is needed makes the write fail for any user, even one whom
  // permission bits would not stop.
  std::ofstream(dir.path() / "blocked") << "a file where the data folder should be";
  DesktopAnalytics analytics(dir.path() / "blocked", [] { return 0.0; });
  engine::log::Capture log;
  analytics.log_event("");
  EXPECT_TRUE(log.contains(Level::warning, "without a name"));
  analytics.log_event("RewardedAd");
  EXPECT_TRUE(log.contains(Level::error, "\"RewardedAd\" could not be recorded"));
}

TEST(ShareSheet, RequestIsRecordedThenToasted) {
  services::testing::TempDir dir;
  std::ofstream(dir.path() / "shot.png") << "png";
  ToastQueue toasts;
  DesktopShareSheet share(dir.path(), toasts, [] { return 42.0; });
  engine::log::Capture log;
  const std::string missing = (dir.path() / "gone.png").string();
  // One file exists and one does not. The share still succeeds and records both paths; the missing
  // one only earns a warning.
  EXPECT_TRUE(share.share({"Check My Progress", "Subject goes here", {(dir.path() / "shot.png").string(), missing}}));

  const auto lines = read_lines(dir.path() / "shares.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["text"], "Check My Progress");
  EXPECT_EQ(lines[0]["subject"], "Subject goes here");
  EXPECT_EQ(lines[0]["files"], json::array({(dir.path() / "shot.png").string(), missing}));
  EXPECT_EQ(toasts.current(), "Shared");
  EXPECT_TRUE(log.contains(Level::warning, missing));
}

// The toast depends on the record: when the line cannot be written, share returns false and
// nothing is queued.
TEST(ShareSheet, FailedRecordIsNotReportedAsShared) {
  services::testing::TempDir dir;
  std::ofstream(dir.path() / "blocked") << "x";
  ToastQueue toasts;
  DesktopShareSheet share(dir.path() / "blocked", toasts, [] { return 0.0; });
  engine::log::Capture log;
  EXPECT_FALSE(share.share({"text", "", {}}));
  EXPECT_EQ(toasts.current(), std::nullopt);
  EXPECT_TRUE(log.contains(Level::error, "could not be recorded"));
}

TEST(ShareSheet, APictureIsAlsoCopiedToThePicturesFolderWithoutReplacingAnEarlierOne) {
  services::testing::TempDir dir;
  const auto data = dir.path() / "data", pictures = dir.path() / "Pictures" / "Playrooms";
  std::filesystem::create_directories(data / "shared");
  const auto shot = data / "shared" / "Playrooms 2024-01-01.png";
  // The length is given because the data contains a zero byte, where a plain C string would end
  // after four bytes. The eight are the seven spelled out plus the literal's own terminator.
  std::ofstream(shot, std::ios::binary) << std::string("\x89PNG\0\1\2", 8);
  ToastQueue toasts;
  DesktopShareSheet share(data, toasts, [] { return 42.0; }, pictures);
  engine::log::Capture log;
  ASSERT_TRUE(share.share({"text", "", {shot.string()}}));
  // The same file again: its name is now taken in the pictures folder, so this copy gets " (2)"
  // before the extension.
  ASSERT_TRUE(share.share({"text", "", {shot.string()}}));

  const auto first = pictures / "Playrooms 2024-01-01.png", second = pictures / "Playrooms 2024-01-01 (2).png";
  for (const auto& copy : {first, second}) {
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x89PNG\0\1\2", 8)) << copy;
    EXPECT_TRUE(log.contains(Level::info, "the picture is also in " + copy.string())) << copy;
  }
  EXPECT_TRUE(std::filesystem::exists(shot));  // the data folder keeps its own
  EXPECT_EQ(read_lines(data / "shares.jsonl").size(), 2u);
}

// The copy is an extra. Its folder cannot be made below a regular file, but that is only a
// warning, and the record and toast follow as usual.
TEST(ShareSheet, APicturesFolderThatCannotBeMadeIsLoggedAndTheShareGoesOn) {
  services::testing::TempDir dir;
  std::ofstream(dir.path() / "shot.png") << "png";
  std::ofstream(dir.path() / "Pictures") << "a file where the folder should be";
  ToastQueue toasts;
  DesktopShareSheet share(dir.path(), toasts, [] { return 0.0; }, dir.path() / "Pictures" / "Playrooms");
  engine::log::Capture log;
  EXPECT_TRUE(share.share({"text", "", {(dir.path() / "shot.png").string()}}));
  EXPECT_TRUE(log.contains(Level::warning, "could not be put in"));
  EXPECT_EQ(toasts.current(), "Shared");
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  // A nullopt value removes the variable for the scope. List each name once: a second entry would
  // save the value set by the first, and the destructor would put that back last.
  ScopedEnv(std::initializer_list<std::pair<const char*, std::optional<std::string>>> vars) {
    for (const auto& [name, value] : vars) {
      const char* old = std::getenv(name);
      // The old value is copied before setenv, which may invalidate the pointer from getenv.
      // nullopt keeps "was not set" apart from "was empty".
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) ::setenv(name, value->c_str(), 1);
      else ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PicturesFolder, FollowsTheDesktopsUserDirsElseTheEnvironmentElseHome) {
  services::testing::TempDir dir;
  const std::string home = (dir.path() / "home").string(), config = (dir.path() / "config").string();
  struct Case {
    const char* name;
    std::optional<std::string> user_dirs;  // text of $XDG_CONFIG_HOME/user-dirs.dirs; nullopt: no file
    std::optional<std::string> env;        // XDG_PICTURES_DIR in the environment
    std::string expected;
  };
  // An unusable line in the file falls through to the next source: "Pictures" is relative, so
  // /from/env wins, while the unterminated value has no environment to fall to and ends at
  // ~/Pictures.
  const Case cases[] = {
      {"relative to home", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", std::nullopt, home + "/Bilder"},
      {"absolute, with an escaped quote", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/my \\\"pics\\\"\"\n",
       "/elsewhere", "/srv/my \"pics\""},
      {"a relative path is not used", "XDG_PICTURES_DIR=\"Pictures\"\n", "/from/env", "/from/env"},
      {"no file, the environment", std::nullopt, "/from/env", "/from/env"},
      {"nothing: ~/Pictures", std::nullopt, std::nullopt, home + "/Pictures"},
      {"an unterminated value is not used", "XDG_PICTURES_DIR=\"$HOME/Fotos\n", std::nullopt, home + "/Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the case before, which would otherwise be found by the cases that want
    // none.
    std::filesystem::remove_all(config);
    std::filesystem::create_directories(config);
    if (c.user_dirs) std::ofstream(config + "/user-dirs.dirs") << *c.user_dirs;
    // Lives to the end of the iteration, so the call below sees these values and the next case
    // starts from the real environment.
    ScopedEnv env{{"HOME", home}, {"XDG_CONFIG_HOME", config}, {"XDG_PICTURES_DIR", c.env}};
    EXPECT_EQ(user_pictures_dir(), std::filesystem::path(c.expected));
  }
  // Without HOME there is nothing to build ~/Pictures from, so the answer is nullopt.
  ScopedEnv no_home{{"HOME", std::nullopt}, {"XDG_PICTURES_DIR", std::nullopt}};
  EXPECT_EQ(user_pictures_dir(), std::nullopt);
}

TEST(Toasts, QueuedOneAfterAnotherForTheirLengths) {
  ToastQueue toasts;
  EXPECT_EQ(toasts.current(), std::nullopt);
  toasts.show("first", ToastLength::short_toast);
  toasts.show("second", ToastLength::long_toast);
  toasts.show("third");
  EXPECT_EQ(toasts.current(), "first");  // at once, before any update

  struct Step {
    double dt;
    std::optional<std::string> current;
  };
  // The running time is 1.99, 2.01, 5.48, 5.50, 7.48 and 7.50 s, against ends at 2.0, 5.5 and 7.5.
  // Time left over from one toast counts for the next: were the 0.01 s dropped, "second" would
  // still show at 5.50.
  const Step steps[] = {
      {1.99, "first"}, {0.02, "second"},   // 2 s short toast
      {3.47, "second"}, {0.02, "third"},   // 3.5 s long toast, started at 2.0
      {1.98, "third"}, {0.02, std::nullopt},
  };
  for (const Step& s : steps) {
    toasts.update(s.dt);
    EXPECT_EQ(toasts.current(), s.current);
  }
}

TEST(Toasts, FrameStepsDoNotDriftAndBigStepsSkipWholeToasts) {
  ToastQueue toasts;
  toasts.show("a");
  toasts.show("b");
  // 1/60 is not exact in binary, so the sum of 120 steps may miss 2 by a hair; that must not hold
  // "a" for another frame.
  for (int frame = 0; frame < 120; ++frame) toasts.update(1.0 / 60);  // exactly 2 s in frames
  EXPECT_EQ(toasts.current(), "b");
  toasts.show("c", ToastLength::long_toast);
  toasts.update(2.5);  // b ends at 2.0, c has 0.5 of 3.5 gone
  EXPECT_EQ(toasts.current(), "c");
  // 3.0 s of "c" remain: 2.99 leaves it showing and the next 0.02 ends it.
  toasts.update(2.99);
  EXPECT_EQ(toasts.current(), "c");
  toasts.update(0.02);
  EXPECT_EQ(toasts.current(), std::nullopt);
}

TEST(Toasts, EmptyIgnoredAndABurstIsCapped) {
  ToastQueue toasts;
  engine::log::Capture log;
  toasts.show("");
  EXPECT_EQ(toasts.current(), std::nullopt);
  // More than the queue takes. The surplus is dropped with a warning, and the toast already
  // showing is not pushed out.
  for (int i = 0; i < 40; ++i) toasts.show("toast " + std::to_string(i));
  EXPECT_EQ(toasts.current(), "toast 0");
  EXPECT_EQ(toasts.waiting(), ToastQueue::max_waiting);
  EXPECT_TRUE(log.contains(Level::warning, "dropping"));
  // One step more than max_waiting, to cover the showing toast as well as those waiting; each step
  // is the length of one short toast.
  for (int i = 0; i <= static_cast<int>(ToastQueue::max_waiting); ++i) toasts.update(short_toast_seconds);
  EXPECT_EQ(toasts.current(), std::nullopt);
}

}  // namespace
}  // namespace services
