// Runs the built playrooms executable headless on tests/e2e/content and looks at what it did:
// exit codes, messages, and pixels of its screenshots.
//
// switchboard: a red lamp at screen (1360, 540), a green switch at (560, 540) whose click hides
// the lamp, and a blue world sprite at world (-6, 3), screen (312, 864).

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Pixels {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // Colour at (x, y) with y up.
  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Pixels read_png(const fs::path& file) {
  Pixels p;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 3);
    stbi_image_free(data);
  }
  return p;
}

class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("playrooms-e2e-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs playrooms in `dir` with a script and extra arguments; returns its exit code.
  int run(const std::string& script, const std::string& args = "", const std::string& env = "") {
    if (!script.empty()) std::ofstream(dir / "script.json") << script;
    const std::string cmd = "cd '" + dir.string() + "' && " + env + " '" PLAYROOMS_EXE "' --headless --content '" +
                            E2E_CONTENT + "' --data-dir data" + (script.empty() ? "" : " --script script.json") + " " +
                            args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt"), err(dir / "err.txt");
    std::stringstream so, se;
    so << out.rdbuf();
    se << err.rdbuf();
    stdout_text = so.str();
    stderr_text = se.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string stdout_text, stderr_text;
};

using Colour = std::array<int, 3>;
constexpr Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, black{0, 0, 0};

TEST_F(Run, ATapOnAButtonByNameRunsItsSceneBinding) {
  ASSERT_EQ(run(R"([{"screenshot": "before.png"}, {"tap": "Switch"}, {"wait": 0.1}])", "--screenshot after.png"), 0)
      << stderr_text;
  const Pixels before = read_png(dir / "before.png"), after = read_png(dir / "after.png");
  ASSERT_EQ(before.w, 1920);
  ASSERT_EQ(after.h, 1080);
  EXPECT_EQ(before.at(1360, 540), red);
  EXPECT_EQ(after.at(1360, 540), black);  // the lamp's image was switched off
  EXPECT_EQ(after.at(560, 540), green);
  EXPECT_EQ(after.at(312, 864), blue);
}

TEST_F(Run, AnUnknownTargetStopsTheRunNamingTheStep) {
  EXPECT_EQ(run(R"([{"wait": 0.05}, {"tap": "Nobody"}, {"tap": "Switch"}])", "--screenshot after.png"), 2);
  EXPECT_NE(stderr_text.find("step 2 {\"tap\":\"Nobody\"}"), std::string::npos) << stderr_text;
  EXPECT_NE(stderr_text.find("no active object named \"Nobody\""), std::string::npos) << stderr_text;
}

TEST_F(Run, AMalformedScriptIsRejectedBeforeThePlay) {
  EXPECT_EQ(run(R"([{"wait": 0}, {"drag": ["Switch"], "seconds": 1}])"), 2);
  EXPECT_NE(stderr_text.find("step 2"), std::string::npos) << stderr_text;
  EXPECT_NE(stderr_text.find("[from, to]"), std::string::npos) << stderr_text;
  EXPECT_EQ(run("[{\"tap\": [1, 2], \"extra\": 1}]"), 2);
  EXPECT_NE(stderr_text.find("unknown key \"extra\""), std::string::npos) << stderr_text;
}

TEST_F(Run, ContentCheckNeedsNoDisplay) {
  EXPECT_EQ(run("", "--check", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none"), 0) << stderr_text;
  EXPECT_NE(stdout_text.find("checked 1 scenes and 0 templates: 0 problems"), std::string::npos) << stdout_text;
}

TEST_F(Run, AScreenshotThatCannotBeWrittenFailsTheRun) {
  fs::create_directories(dir / "blocked.png");  // a folder where the file should go
  EXPECT_EQ(run(R"([{"wait": 0.05}])", "--screenshot blocked.png"), 1);
  EXPECT_NE(stderr_text.find("could not be written"), std::string::npos) << stderr_text;
}

}  // namespace
