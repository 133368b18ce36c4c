// The log as a developer reads it: the shown level, repeats counted instead of repeated, and a
// --log file that starts with its run's banner and stamps every line.

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace engine::log {
namespace {

namespace fs = std::filesystem;

// Gives each test a log file of its own, named after the process and the test, so two test
// processes running at once do not write to the same one. Each test begins at game time 0, with
// the console off and the banner already written.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("playrooms-log-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    fs::remove(path);
    set_console(false);
    set_game_time(0);
    ASSERT_TRUE(set_file(path));
    write_banner("test", {});
  }
  void TearDown() override {
    // Counts still held back are written while this test's file is in use; otherwise they could
    // turn up among the next test's lines.
    flush();
    set_level(Level::info);
    set_game_time(0);
    set_console(true);
    fs::remove(path);
  }
  // The file's lines without their stamps and without banners; `ended` first shows the counts.
  std::vector<std::string> messages(bool ended = true) {
    // Flushing changes the log as well as showing it: the held-back counts are written and ended,
    // so a test that looks in the middle of a minute passes false.
    if (ended) flush();
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("==== ", 0) == 0 || line.rfind("  ", 0) == 0) continue;
      // The first "] " closes the game time, so a stamped "[   12.500] warning x" becomes "warning
      // x", and a later bracket in the message stays.
      const auto at = line.find("] ");
      out.push_back(at == std::string::npos ? line : line.substr(at + 2));
    }
    return out;
  }
  fs::path path;
};

TEST(LogLevels, NamesParseAndTheShownLevelFiltersLinesButNotCaptures) {
  for (Level l : {Level::debug, Level::info, Level::warning, Level::error}) EXPECT_EQ(parse_level(level_name(l)), l);
  // A name must match exactly: capitals, a shortened form and a trailing space are all refused.
  for (const char* bad : {"", "Debug", "warn", "verbose", "info "}) EXPECT_FALSE(parse_level(bad)) << bad;
  EXPECT_EQ(shown_level(), Level::info);
  Capture capture;
  debug("per frame");
  EXPECT_TRUE(capture.contains(Level::debug, "per frame"));  // tests see every line
}

TEST_F(LogFile, DebugLinesAreHiddenUnlessAskedForAndTheShownLevelCanRise) {
  debug("mask");
  info("shown");
  set_level(Level::debug);
  debug("hold");
  set_level(Level::warning);
  info("hidden info");
  warning("shown warning");
  EXPECT_EQ(messages(), (std::vector<std::string>{"info shown", "debug hold", "warning shown warning"}));
}

TEST_F(LogFile, ARepeatedLineIsShownAFewTimesAMinuteAndThenCounted) {
  // One pass a second, from 0 to 59: each repeated text shows at 0, 1 and 2 and is then held back
  // 57 times, while the error at 30 has its own count and shows at once.
  for (int i = 0; i < 60; ++i) {
    set_game_time(i);
    warning("test rewarded failed to load");
    info("dropped");
    if (i == 30) error("once");
  }
  set_game_time(59.9);
  EXPECT_EQ(messages(false).size(), 7u);  // three of each and the one error: the minute is not over
  // Sixty seconds after the first lines the minute is over, and the two counts are written in the
  // order the texts first appeared, ahead of the next warning.
  set_game_time(60);
  set_game_time(61);
  warning("test rewarded failed to load");  // a new minute starts with it
  set_level(Level::debug);
  for (int i = 0; i < 5; ++i) debug("hold");  // debug lines are never held back
  const std::vector<std::string> expected = {
      "warning test rewarded failed to load", "info dropped", "warning test rewarded failed to load", "info dropped",
      "warning test rewarded failed to load", "info dropped", "error once",
      "warning test rewarded failed to load (57 more times in the last minute)",
      "info dropped (57 more times in the last minute)",
      "warning test rewarded failed to load",
      "debug hold", "debug hold", "debug hold", "debug hold", "debug hold"};
  EXPECT_EQ(messages(), expected);
}

TEST_F(LogFile, CountsEndWithTheRunOrWhenTheClockGoesBack) {
  // Three lines show and two are held back. The next text only begins the same way, so it is
  // counted separately.
  for (int i = 0; i < 5; ++i) warning("again");
  warning("again: another line");
  set_game_time(10);
  for (int i = 0; i < 4; ++i) warning("later");
  // Going from 10 back to 2 ends both counts at once, though neither minute is over: 5 - 3 = 2 for
  // "again" and 4 - 3 = 1 for "later", which then shows afresh.
  set_game_time(2);  // a new run in the same process
  warning("later");
  for (int i = 0; i < 4; ++i) info("tail");
  flush();  // at exit
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "warning again", "warning again", "warning again", "warning again: another line",
                            "warning later", "warning later", "warning later",
                            "warning again (2 more times in the last minute)",
                            "warning later (1 more time in the last minute)", "warning later",
                            "info tail", "info tail", "info tail", "info tail (1 more time in the last minute)"}));
}

TEST_F(LogFile, WhileTheClockStandsStillOnlyTheNewestLinesAreCounted) {
  for (int i = 0; i < 4; ++i) info("first");
  for (int i = 0; i < 5000; ++i) info(fmt::format("line {}", i));  // no frame runs meanwhile
  info("first");  // its count ended long ago, so it shows again
  const std::vector<std::string> lines = messages(false);
  ASSERT_EQ(lines.size(), 5005u);
  EXPECT_EQ(lines[3], "info line 0");
  EXPECT_EQ(lines[4099], "info first (1 more time in the last minute)");  // after 4,096 others
  EXPECT_EQ(lines.back(), "info first");
}

TEST(LogBanner, TheFileStartsWithTheBannerThenStampedLinesAndIsNotInheritedByChildren) {
  const fs::path path = fs::temp_directory_path() / ("playrooms-log-banner-" + std::to_string(::getpid()) + ".txt");
  fs::remove(path);
  { std::ofstream(path) << "a line of an earlier run\n"; }
  set_console(false);
  set_game_time(0);
  ASSERT_TRUE(set_file(path));
  // Logged first but found at lines[4]: a line is held until the banner is written, and it keeps
  // the game time 0.000 at which it was logged.
  info("before the banner");
  set_game_time(12.5);
  write_banner("playrooms 1.2 (v1.2-3-gabc)", {{"data folder", "/tmp/d"}, {"renderer", "offscreen"}});
  warning("after the banner");
  // Close-on-exec: the log's descriptor is the only one open on the file, and it is marked.
  int marked = 0, open = 0;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) != path) continue;
    ++open;
    if (::fcntl(std::stoi(fd.path().filename().string()), F_GETFD) & FD_CLOEXEC) ++marked;
  }
  EXPECT_EQ(open, 1);
  EXPECT_EQ(marked, 1);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "a line of an earlier run");  // appended, never truncated
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(==== playrooms 1\.2 \(v1\.2-3-gabc\), run started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d ====)")))
      << lines[1];
  EXPECT_EQ(lines[2], "  data folder: /tmp/d");
  EXPECT_EQ(lines[3], "  renderer: offscreen");
  // The wall-clock time comes first, to the millisecond, then the game time padded to nine
  // characters.
  const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )";
  EXPECT_TRUE(std::regex_match(lines[4], std::regex(stamp + R"(\[    0\.000\] info before the banner)"))) << lines[4];
  EXPECT_TRUE(std::regex_match(lines[5], std::regex(stamp + R"(\[   12\.500\] warning after the banner)"))) << lines[5];
  set_game_time(0);
  set_console(true);
  fs::remove(path);
}

TEST(LogBanner, AFileThatCannotBeOpenedIsOneErrorLine) {
  // The capture hears the error even while the console is off.
  Capture capture;
  set_console(false);
  EXPECT_FALSE(set_file("/nonexistent-folder/log.txt"));
  set_console(true);
  EXPECT_EQ(capture.count(Level::error), 1);
  EXPECT_TRUE(capture.contains(Level::error, "/nonexistent-folder/log.txt"));
}

}  // namespace
}  // namespace engine::log
