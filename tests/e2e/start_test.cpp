// A game that cannot get past its first scene says which file stopped it and ends with exit 1,
// instead of leaving the child on the splash.

#include <signal.h>

#include <cstdio>

#include "E2eRun.h"

namespace {

using namespace e2e;

class Start : public Run {};

TEST_F(Start, ADamagedMainMenuEndsTheRunNamingTheFile) {
  const fs::path content = dir / "content";
  fs::copy(GAME_CONTENT, content, fs::copy_options::recursive);
  std::ofstream(content / "scenes/main_menu.json", std::ios::trunc) << R"([{"id": "cam", "components": [)";
  // The splash hands over after 4 s; the run would go on for 60 s if nothing stopped it.
  EXPECT_EQ(run("", "--seconds 60 --log log.txt", "", content.string()), 1) << stderr_text;
  std::ifstream in(dir / "log.txt");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("error Cannot start: the scene file scenes/main_menu.json cannot be loaded\n"),
            std::string::npos)
      << log.str();
  EXPECT_EQ(log.str().find("Scene 'main menu' loaded"), std::string::npos);
}

}  // namespace

namespace {

using namespace e2e;

// Two games on one data folder would write one settings store: the second start says so and ends.
TEST_F(Start, ASecondGameOnTheSameDataFolderEndsWithOneLine) {
  const std::string exe = "'" PLAYROOMS_EXE "' --headless --content '" E2E_CONTENT "' --data-dir data";
  // The first game plays an hour of game time (headless, as fast as it can); it is stopped below.
  const std::string first = "cd '" + dir.string() + "' && exec " + exe + " --seconds 3600 --log first.txt";
  FILE* running = ::popen(("(" + first + ") >/dev/null 2>&1 & echo $!").c_str(), "r");
  ASSERT_NE(running, nullptr);
  long pid = 0;
  ASSERT_EQ(std::fscanf(running, "%ld", &pid), 1);
  ::pclose(running);
  // It holds the folder once its settings are open (its log then names the first scene).
  bool up = false;
  for (int i = 0; i < 400 && !up; ++i) {
    std::ifstream log(dir / "first.txt");
    std::stringstream ss;
    ss << log.rdbuf();
    up = ss.str().find("Scene 'switchboard' loaded") != std::string::npos;
    if (!up) ::usleep(25000);
  }
  ASSERT_TRUE(up) << "the first game did not start";
  EXPECT_EQ(run(R"([{"wait": 0.1}])"), 1);
  EXPECT_NE(stderr_text.find("error Playrooms is already running with the data folder data: this start ends"),
            std::string::npos)
      << stderr_text;
  ::kill(static_cast<pid_t>(pid), SIGTERM);
  for (int i = 0; i < 400 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i) ::usleep(25000);
  // Once it has ended, the folder is free again.
  EXPECT_EQ(run(R"([{"wait": 0.1}])"), 0) << stderr_text;
}

}  // namespace
