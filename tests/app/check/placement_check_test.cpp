// playrooms --check on a small content folder: a game behaviour that no scene or template holds is
// named, failing or only reported as build.json asks; what is held and the code-only types are not.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class PlacementCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("playrooms-placement-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "content/scenes");
    fs::create_directories(dir / "content/prefabs");
    // The scene holds one behaviour, a template another; every other game behaviour is placed nowhere.
    std::ofstream(dir / "content/scenes/room.json")
        << R"([{"id": "again", "name": "Again", "components": [{"type": "reloadscene"}]}])";
    std::ofstream(dir / "content/prefabs/jump.json")
        << R"({"id": "jump", "name": "Jump", "components": [{"type": "taptochangescene"}]})";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Writes build.json with `extra` keys, runs --check; returns the exit code and keeps stdout.
  int check(const std::string& extra) {
    std::ofstream(dir / "content/build.json")
        << "{" << extra << R"("scenes": [{"name": "room", "file": "scenes/room.json"}]})";
    const std::string cmd = "cd '" + dir.string() + "' && '" PLAYROOMS_EXE "' --check --content content --data-dir data >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool names(const std::string& type) const {
    return out.find("behaviour \"" + type + "\" is registered but no scene or template of the build list holds it\n") !=
           std::string::npos;
  }

  fs::path dir;
  std::string out;
};

TEST_F(PlacementCheck, FailModeNamesEachUnplacedBehaviourOnceAndFails) {
  EXPECT_EQ(check(R"("unplaced_behaviours": "fail", )"), 1) << out;
  EXPECT_TRUE(names("Hair")) << out;
  EXPECT_TRUE(names("LoadScreenWithNativeAd_Kiv")) << out;
  EXPECT_EQ(out.find("note: "), std::string::npos) << out;  // problems, not notes
  // Held by the scene, by a template, used from code only, or the engine's own: never named.
  for (const char* held : {"reloadscene", "taptochangescene", "Utility", "MoreGamesForCrossPromo_Kiv", "Button", "Animator"})
    EXPECT_FALSE(names(held)) << held << "\n" << out;
  // One line each, and the summary counts them as problems.
  const auto first = out.find("behaviour \"Hair\"");
  EXPECT_EQ(out.find("behaviour \"Hair\"", first + 1), std::string::npos) << out;
  EXPECT_EQ(out.find(": 0 problems"), std::string::npos) << out;
}

TEST_F(PlacementCheck, ReportModeListsThemAsNotesAndPasses) {
  EXPECT_EQ(check(R"("unplaced_behaviours": "report", )"), 0) << out;
  EXPECT_NE(out.find("note: behaviour \"Hair\" is registered but no scene"), std::string::npos) << out;
  EXPECT_FALSE(names("reloadscene")) << out;
  EXPECT_NE(out.find("checked 1 scenes and 1 templates: 0 problems"), std::string::npos) << out;
}

TEST_F(PlacementCheck, ContentThatDoesNotAskIsNotChecked) {
  EXPECT_EQ(check(""), 0) << out;
  EXPECT_EQ(out.find("is registered but"), std::string::npos) << out;
}

TEST_F(PlacementCheck, AnUnknownModeIsOneProblem) {
  EXPECT_EQ(check(R"("unplaced_behaviours": "sometimes", )"), 1) << out;
  EXPECT_NE(out.find("build.json: \"unplaced_behaviours\" must be \"report\" or \"fail\", not \"sometimes\""),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("is registered but"), std::string::npos) << out;
}

}  // namespace
