// The real game, headless, with the desktop test ad networks configured to fill quickly.

#include "E2eRun.h"

namespace {

using namespace e2e;

TEST_F(Run, ACountedSceneChangeReachesTheStaticInterstitial) {
  std::ofstream(dir / "config.json") << R"({"ads": {"admob": {"interstitial": {"fill": true, "delay": 0.2},
                                                   "banner": {"fill": true, "delay": 0.2}}}})";
  const std::string script = R"([{"wait": 4.5}, {"tap": "Play"}, {"wait": 0.5}, {"tap": "Room_MailOffice"}, {"wait": 0.5},
                                 {"tap": "Back"}, {"wait": 0.5}, {"screenshot": "ad.png"}])";
  ASSERT_EQ(run(script, "--config config.json --log log.txt", "", GAME_CONTENT), 0) << stderr_text;
  std::ifstream log_file(dir / "log.txt");
  std::stringstream log;
  log << log_file.rdbuf();
  const std::string text = log.str();
  for (const char* line : {"info ads counter ka number hai 1", "info ads counter ka number hai 2",
                           "info static ad 1oosri bar 2", "AdMob test network: showing a test interstitial",
                           "child-directed: yes"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(("\n" + text).find("\nerror "), std::string::npos) << text.substr(0, 2000);
  const Pixels shot = read_png(dir / "ad.png");
  ASSERT_EQ(shot.w, 1920);
  const auto c = shot.at(100, 100);  // the dark backdrop of the full-screen test ad
  EXPECT_LT(c[0] + c[1] + c[2], 200);
}

}  // namespace
