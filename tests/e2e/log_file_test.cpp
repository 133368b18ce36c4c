// The --log file of the real game as a developer reads it: a banner for the run, no line that
// floods it at the default level, the per-frame lines back with --log-level debug.

#include <map>

#include "E2eRun.h"

namespace {

using namespace e2e;

std::string read_log(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(Run, AMinuteOnTheSelectionLogsNoLineMoreThanAFewTimesAndStartsWithTheBanner) {
  ASSERT_EQ(run("", "--scene Selection --seconds 60 --log log.txt", "", GAME_CONTENT), 0) << stderr_text;
  const std::string text = read_log(dir / "log.txt");
  ASSERT_EQ(text.rfind("==== playrooms ", 0), 0u) << text.substr(0, 400);
  for (const char* field : {"\n  build type: ", "\n  data folder: data\n", "\n  content folder: " GAME_CONTENT "\n",
                            "\n  renderer: offscreen\n"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field;
  }
  std::map<std::string, int> seen;
  std::istringstream lines(log_messages(text));
  for (std::string line; std::getline(lines, line);) ++seen[line];
  ASSERT_GT(seen.size(), 10u);
  for (const auto& [line, times] : seen) EXPECT_LE(times, 4) << line;
  EXPECT_EQ(seen.count("info Scene 'Selection' loaded"), 1u);
  // No remote-settings address is the desktop's normal state.
  for (const auto& [line, times] : seen) {
    if (line.find("Remote settings") != std::string::npos) {
      EXPECT_EQ(line.rfind("info ", 0), 0u) << line;
    }
  }
}

TEST_F(Run, LogLevelDebugShowsThePerFrameLinesAndAnUnknownLevelIsRefused) {
  ASSERT_EQ(run("", "--scene Selection --seconds 2 --log log.txt --log-level debug", "", GAME_CONTENT), 0)
      << stderr_text;
  const std::string debug = log_messages(read_log(dir / "log.txt"));
  int calls = 0;
  for (std::size_t at = debug.find("debug attempting to call the base function\n"); at != std::string::npos;
       at = debug.find("debug attempting to call the base function\n", at + 1))
    ++calls;
  EXPECT_GT(calls, 60);  // every frame: never counted away
  fs::remove(dir / "log.txt");
  ASSERT_EQ(run("", "--scene Selection --seconds 2 --log log.txt --log-level warning", "", GAME_CONTENT), 0);
  const std::string quiet = log_messages(read_log(dir / "log.txt"));
  EXPECT_EQ(quiet.find("info "), std::string::npos) << quiet;
  EXPECT_EQ(quiet.find("debug "), std::string::npos) << quiet;

  EXPECT_EQ(run("", "--log-level loud"), 2);
  EXPECT_NE(stderr_text.find("--log-level needs debug, info, warning or error, got loud"), std::string::npos)
      << stderr_text;
}

}  // namespace
