// The room's top bar under an open panel, through real presses: nothing under a panel answers,
// the back key closes the top panel only, and Share leaves the game only past the gate.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Modal.h"
#include "game/interaction/DragAndDrop.h"
#include "engine/ui/ScreenSpace.h"
#include "PressableCheck.h"
#include "game/rewards/NotificationPlacement.h"
#include <optional>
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
    for (char c : std::to_string((*game::ParentalGate::instance)->expected_answer())) h.tap(std::string("Key") + c);
    h.tap("KeyOK");
  }

 protected:
  int carried_tries_ = 0;
  engine::Ref<engine::SceneObject> tried_;

 private:
  std::vector<glm::vec2> spots_;
};

TEST_F(HudPanels, TheAchievementsPanelTakesEveryPressOfTheTopBarUntilItCloses) {
  h.tap("AB");
  EXPECT_TRUE(engine::ui::Modal::any_open());  // from the moment it starts to slide in
  h.tap(share());
  EXPECT_FALSE(game::ParentalGate::is_open());
  h.advance(3.5);
  ASSERT_TRUE(shown("AchievementsContent"));
  ASSERT_TRUE(engine::ui::Modal::any_open());
  for (glm::vec2 at : {share(), watch(), back(), glm::vec2{10, 10}}) h.tap(at);
  EXPECT_FALSE(game::ParentalGate::is_open());
  EXPECT_FALSE(shown("WatchVideoPopup"));
  EXPECT_EQ(engine::SceneManager::active_scene_name(), "Saloon");
  EXPECT_TRUE(shown("AchievementsContent"));
  // Nothing of the room under it can be carried off either.
  for (auto* body : engine::SceneObject::find_objects_of_type<engine::Rigidbody2D>()) {
    engine::SceneObject& item = body->object();
    const glm::vec3 before = item.transform().position();
    const glm::vec2 at(engine::ui::Camera::main()->world_to_screen(before));
    if (!game::DragAndDrop::is_draggable(item) || at.x < 40 || at.x > 1880 || at.y < 40 || at.y > 1040) continue;
    h.drag(at, at + glm::vec2{150, 120}, 0.5);
    h.frames(2);
    EXPECT_NEAR(item.transform().position().x, before.x, 0.05f) << item.name();
    ++carried_tries_;
    tried_ = &item;
  }
  EXPECT_GT(carried_tries_, 0);
  // The back key closes it; then the bar answers again.
  h.key("escape");
  EXPECT_FALSE(shown("AchievementsContent"));
  EXPECT_FALSE(engine::ui::Modal::any_open());
  if (engine::SceneObject* item = tried_.get()) {  // the same drag now carries it
    const glm::vec3 before = item->transform().position();
    const glm::vec2 at(engine::ui::Camera::main()->world_to_screen(before));
    h.drag(at, at + glm::vec2{150, 120}, 0.5);
    h.frames(2);
    EXPECT_GT(std::abs(item->transform().position().x - before.x), 0.5f) << item->name();
  }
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

namespace {

// The top bar and the stars of every room, as the pressable check sees them: large enough and
// apart (faults of the room's own props belong to the room's layout test), and with the
// achievements open nothing outside the panel is reached.
class HudLayout : public ::testing::TestWithParam<const char*> {
 protected:
  testing_support::GameHarness h;
};

const std::vector<std::string> hud{"Share", "WatchVideo", "AB", "star_bar", "Back", "HomeButton", "HiddenStar1",
                                   "HiddenStar2", "flying_star", "PressArea"};

std::vector<std::string> hud_problems(const testing_support::PressableRules& rules) {
  std::vector<std::string> out;
  for (std::string& p : testing_support::pressable_problems(rules))
    for (const std::string& name : hud)
      if (p.find("'" + name + "'") != std::string::npos) {
        out.push_back(std::move(p));
        break;
      }
  return out;
}

// The flying star's picture and its press area on the screen (picture first).
std::optional<std::pair<game::ScreenRect, game::ScreenRect>> flying_rects(testing_support::GameHarness& h) {
  engine::SceneObject* star = h.find("flying_star");
  engine::SceneObject* area = star ? h.find("PressArea") : nullptr;
  if (!star || !area || !area->transform().is_child_of(*star)) return std::nullopt;
  const auto picture = game::screen_rect_of(*star);
  const auto press = game::screen_rect_of(*area);
  if (!picture || !press) return std::nullopt;
  return std::pair{*picture, *press};
}

TEST_P(HudLayout, TheTopBarAndTheStarsAreLargeApartAndHeldByAnOpenPanel) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(GetParam());
  h.frames(3);
  h.advance(1.5);  // the hidden stars are out
  testing_support::PressableRules closed;
  closed.required = {"Share", "WatchVideo", "AB", "star_bar", "Back"};
  closed.ignored = {"KidButton", "BabyButton"};
  for (const std::string& p : hud_problems(closed)) ADD_FAILURE() << p;
  h.advance(12.5);  // the flying star is on its way across the room
  for (const std::string& p : hud_problems(closed)) ADD_FAILURE() << p << " (the flying star out)";
  const auto flying = flying_rects(h);
  ASSERT_TRUE(flying);
  const glm::vec2 picture = flying->first.max - flying->first.min, press = flying->second.max - flying->second.min;
  EXPECT_GT(press.x, picture.x);  // a moving target: the press area reaches beyond the picture
  EXPECT_GE(std::min(press.x, press.y), 1.25f * testing_support::min_pressable_px);

  h.tap("AB");
  h.advance(3.5);
  testing_support::PressableRules open;
  open.panel_open = true;
  open.panel = "AchievementsContent";
  for (const std::string& p : testing_support::pressable_problems(open)) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Rooms, HudLayout, ::testing::Values("Saloon", "Dentist", "Kitchen", "MailOffice", "Library"));

}  // namespace
