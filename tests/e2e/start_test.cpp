// A game that cannot get past its first scene says which file stopped it and ends with exit 1,
// instead of leaving the child on the splash.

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
