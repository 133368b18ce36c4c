// Runs the built playrooms executable headless on tests/e2e/content and looks at what it did:
// exit codes, messages, and pixels of its screenshots.
//
// switchboard: a red lamp at screen (1360, 540), a green switch at (560, 540) whose click hides
// the lamp, and a blue world sprite at world (-6, 3), screen (312, 864).

#define STB_IMAGE_IMPLEMENTATION
#include "E2eRun.h"

namespace {

using namespace e2e;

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
  EXPECT_NE(stderr_text.find("unknown field \"extra\""), std::string::npos) << stderr_text;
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
