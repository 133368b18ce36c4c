// The room's top bar under an open panel, through real presses: nothing under a panel answers,
// the back key closes the top panel only, and Share leaves the game only past the gate.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Modal.h"
#include "engine/ui/ScreenSpace.h"
#include "game/shell/ParentalGate.h"

namespace {

class HudPanels : public ::testing::Test {
 protected:
  testing_support::GameHarness h{testing_support::HarnessOptions{{}, true, {0, 0}, true}};  // drawn: Share captures

  void SetUp() override {
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene("Saloon");
    h.frames(3);
    h.advance(1.5);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
    for (const char* name : {"Share", "WatchVideo", "Back"}) {
      const auto at = engine::ui::screen_point_of(*h.find(name));
      ASSERT_TRUE(at) << name;
      spots_.push_back(*at);
    }
  }
  glm::vec2 share() const { return spots_[0]; }
  glm::vec2 watch() const { return spots_[1]; }
  glm::vec2 back() const { return spots_[2]; }
  bool shown(const char* name) const { return h.find(name) != nullptr; }
  std::size_t shares() const {
    std::ifstream in(h.data_dir() / "shares.jsonl");
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) lines += !line.empty();
    return lines;
  }
  void answer_gate() {
    for (char c : std::to_string(game::ParentalGate::instance->expected_answer())) h.tap(std::string("Key") + c);
    h.tap("KeyOK");
  }

 private:
  std::vector<glm::vec2> spots_;
};

TEST_F(HudPanels, TheAchievementsPanelTakesEveryPressOfTheTopBarUntilItCloses) {
  h.tap("AB");
  h.advance(3.5);
  ASSERT_TRUE(shown("AchievementsContent"));
  ASSERT_TRUE(engine::ui::Modal::any_open());
  for (glm::vec2 at : {share(), watch(), back(), glm::vec2{10, 10}}) h.tap(at);
  EXPECT_FALSE(game::ParentalGate::is_open());
  EXPECT_FALSE(shown("WatchVideoPopup"));
  EXPECT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
  EXPECT_TRUE(shown("AchievementsContent"));
  // The back key closes it; then the bar answers again.
  h.key("escape");
  EXPECT_FALSE(shown("AchievementsContent"));
  EXPECT_FALSE(engine::ui::Modal::any_open());
  h.tap(watch());
  EXPECT_TRUE(shown("WatchVideoPopup"));
  h.key("escape");  // the popup only: the room stays
  EXPECT_FALSE(shown("WatchVideoPopup"));
  EXPECT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
}

TEST_F(HudPanels, ShareAsksAGrownUpFirstAndTheGateBlocksTheBar) {
  h.tap(share());
  ASSERT_TRUE(game::ParentalGate::is_open());
  EXPECT_EQ(shares(), 0u);
  h.tap(watch());  // beside the card: it closes the gate and nothing under it answers
  EXPECT_FALSE(shown("WatchVideoPopup"));
  EXPECT_FALSE(game::ParentalGate::is_open());
  EXPECT_EQ(shares(), 0u);
  h.tap(share());
  ASSERT_TRUE(game::ParentalGate::is_open());
  answer_gate();
  h.frames(4);
  EXPECT_FALSE(game::ParentalGate::is_open());
  EXPECT_EQ(shares(), 1u);
}

}  // namespace
