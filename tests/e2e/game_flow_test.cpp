// The real game, headless, with the desktop test ad networks configured to fill quickly.

#include "E2eRun.h"

namespace {

using namespace e2e;

TEST_F(Run, ACountedSceneChangeReachesTheStaticInterstitial) {
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the game starts. Both fill delays of 0.2 s are shorter than the shortest wait in the script,
  // 0.5 s.
  std::ofstream(dir / "config.json") << R"({"ads": {"admob": {"interstitial": {"fill": true, "delay": 0.2},
                                                   "banner": {"fill": true, "delay": 0.2}}}})";
  const std::string script = R"([{"wait": 4.5}, {"tap": "CloseGDPRPanel"}, {"tap": "Play"}, {"wait": 0.5}, {"tap": "Room_MailOffice"}, {"wait": 0.5},
                                 {"tap": "Back"}, {"wait": 0.5}, {"screenshot": "ad.png"}])";
  // The relative names config.json, log.txt and ad.png all land in dir. A failed run stops the
  // test here, because the checks below need the log and the picture it leaves.
  ASSERT_EQ(run(script, "--config config.json --log log.txt", "", GAME_CONTENT), 0) << stderr_text;
  std::ifstream log_file(dir / "log.txt");
  std::stringstream log;
  log << log_file.rdbuf();
  const std::string text = log_messages(log.str());
  // Each text is looked for anywhere in the log, so their order is not checked.
  for (const char* line : {"info ads counter ka number hai 1", "info ads counter ka number hai 2",
                           "info static ad 1oosri bar 2", "AdMob test network: showing a test interstitial",
                           "child-directed: yes"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // The added newline lets an error on the very first line match too, while the word inside a
  // message does not count.
  EXPECT_EQ(("\n" + text).find("\nerror "), std::string::npos) << text.substr(0, 2000);
  const Pixels shot = read_png(dir / "ad.png");
  ASSERT_EQ(shot.w, 1920);
  // The three channels are summed: a grey of 60 gives 180 and passes, one of 70 gives 210 and
  // fails.
  const auto c = shot.at(100, 100);  // the dark backdrop of the full-screen test ad
  EXPECT_LT(c[0] + c[1] + c[2], 200);
}

}  // namespace

namespace {

using namespace e2e;

// A minute in the saloon as a child plays it: doors, tea, the tape recorder, sinks, lights, the
// vacuum cleaner, characters from the panel, stars. Nothing may log an error.
TEST_F(Run, AMinuteInTheSaloonLogsNoError) {
  // The waits and drags add up to 60.9 s. A tap on a name with no active object ends the run with
  // exit code 2, so the script also proves that its targets are there when their turn comes.
  const std::string script = R"([
    {"wait": 4.5}, {"tap": "CloseGDPRPanel"}, {"tap": "Play"}, {"wait": 0.5}, {"tap": "Room_Saloon"}, {"wait": 6.5}, {"tap": "TapToContinue"}, {"wait": 4},
    {"tap": "BathDoor23"}, {"wait": 0.5}, {"tap": "Door4"}, {"wait": 0.5}, {"tap": "Coffee"}, {"wait": 0.7}, {"tap": "Coffee"},
    {"tap": "tap"}, {"wait": 3}, {"tap": "Phone"}, {"tap": "sink"}, {"wait": 1}, {"tap": "sink2"}, {"wait": 1.5}, {"tap": "sink2"},
    {"tap": "Light"}, {"tap": "HairMachine"}, {"tap": "ChangeFrame1"},
    {"tap": "HiddenStar1"}, {"wait": 1}, {"tap": "HiddenStar2"}, {"wait": 1},
    {"tap": "CharacterToggle"}, {"wait": 1.6}, {"tap": "KidButton"}, {"wait": 0.6},
    {"drag": ["char2", [900, 950]], "seconds": 0.6}, {"wait": 2}, {"tap": "BabyButton"}, {"wait": 0.6},
    {"drag": ["baby1", [400, 950]], "seconds": 0.6}, {"wait": 2}, {"tap": "CharacterToggle"}, {"wait": 1.5},
    {"drag": ["char2", [900, 500]], "seconds": 0.8}, {"wait": 2}, {"drag": [[1500, 540], [500, 540]], "seconds": 0.8}, {"wait": 2}, {"tap": "Light1"}, {"tap": "Plant"},
    {"tap": "VacumeCleaner"}, {"wait": 1}, {"tap": "VacumeCleaner"}, {"wait": 3},
    {"drag": ["VacumeCleaner", [700, 170]], "seconds": 1.5}, {"wait": 3}, {"tap": "AB"}, {"wait": 3.5}, {"tap": "AB"}, {"wait": 1},
    {"drag": [[300, 330], [1800, 330]], "seconds": 0.6}, {"wait": 1.5}, {"tap": "tap"}, {"tap": "tap"}, {"wait": 4}, {"tap": "Back"}, {"wait": 2}])";
  ASSERT_EQ(run(script, "--log log.txt --screenshot end.png", "", GAME_CONTENT), 0) << stderr_text;
  std::ifstream log_file(dir / "log.txt");
  std::stringstream log;
  log << log_file.rdbuf();
  const std::string text = "\n" + log_messages(log.str());
  const auto at = text.find("\nerror ");
  // On failure the output starts at the first error line and shows 400 characters. substr throws
  // for a start past the end, hence the 0 when nothing was found.
  EXPECT_EQ(at, std::string::npos) << text.substr(at == std::string::npos ? 0 : at, 400);
  // An empty log would hold no error either, so these lines prove that the scenes were really
  // loaded.
  EXPECT_NE(text.find("Scene 'Saloon' loaded"), std::string::npos);
  EXPECT_NE(text.find("Scene 'Selection' loaded"), std::string::npos);
}

}  // namespace
