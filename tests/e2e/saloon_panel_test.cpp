// The saloon drawn as a child sees it: what an open achievements panel covers stays covered.

#include "E2eRun.h"

namespace {

using e2e::Run;

// The flying star crosses the room 9 s after the start, trailing sparkles for 7 s. With the
// panel open over the room, two frames half a second apart during that flight must be the same
// picture: nothing of the star or its sparkles may show through or over the panel.
TEST_F(Run, AnOpenAchievementsPanelCoversTheFlyingStarsSparkles) {
  const std::string script = R"([
    {"wait": 3.5}, {"tap": "AB"}, {"wait": 7.5}, {"screenshot": "a.png"}, {"wait": 0.5}, {"screenshot": "b.png"}])";
  ASSERT_EQ(run(script, "--scene Saloon --log log.txt --seed 5", "", GAME_CONTENT), 0) << stderr_text;
  const e2e::Pixels a = e2e::read_png(dir / "a.png"), b = e2e::read_png(dir / "b.png");
  ASSERT_EQ(a.w, 1920);
  ASSERT_EQ(b.w, 1920);
  int differ = 0;
  // The panel's inner area (it fills the frame but for a margin; the banner strip sits at the bottom).
  for (int y = 120; y < 960; y += 2)
    for (int x = 100; x < 1820; x += 2)
      if (a.at(x, y) != b.at(x, y)) ++differ;
  EXPECT_EQ(differ, 0) << "pixels of the open panel changed while the flying star flew behind it";
}

}  // namespace
