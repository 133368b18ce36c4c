#include <gtest/gtest.h>

#include "GameHarness.h"
#include "SaloonFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Settings.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "game/panel/characterbg_script.h"
#include "game/rewards/star_gotopos.h"
#include "game/rooms/Saloon.h"

namespace {

using engine::SceneObject;

// The real saloon reached through the whole flow's first scene, with panel, stars and props.
class SaloonPlay : public SaloonScene {
 protected:
  glm::vec2 on_screen(const char* name) {
    auto p = engine::ui::screen_point_of(*h.find(name));
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(glm::vec2(0));
  }
};

TEST_F(SaloonPlay, ThreeVacuumPressesReportCleanSixTimes) {
  const float before = engine::Settings::get_float("clean", 0);
  game::Saloon& saloon = h.find("RoomController")->get<game::Saloon>();
  for (int i = 0; i < 3; ++i) {
    engine::ui::EventSystem::set_selected(h.find("VacumeCleaner"));
    saloon.VacumeCleaner();
    h.frame();
  }
  EXPECT_FLOAT_EQ(engine::Settings::get_float("clean", 0) - before, 300.f);
}

TEST_F(SaloonPlay, ACharacterTakenFromThePanelSitsOnASalonChair) {
  h.tap("CharacterToggle");
  h.advance(1.6);
  h.tap("KidButton");
  h.advance(0.5);
  SceneObject* kid = h.find("char1");
  ASSERT_NE(kid, nullptr);
  const auto screen_of = [](const SceneObject& o) { return glm::vec2(engine::ui::Camera::main()->world_to_screen(o.transform().position())); };
  // Out of the panel first, then the panel folds away, then onto the chair.
  const glm::vec2 grab = screen_of(*kid);
  h.drag(grab, glm::vec2(grab.x, 900.f), 0.5);
  h.frames(3);
  EXPECT_EQ(kid->parent(), h.find("ItemParent"));
  EXPECT_EQ(kid->get_component<game::characterbg_script>(), nullptr);  // it has left the panel for good
  h.tap("CharacterToggle");
  h.advance(2.0);  // it has fallen to the floor
  const glm::vec2 seat = screen_of(*h.find("SalonChair1"));
  h.drag(screen_of(*kid), seat + glm::vec2(0, 60), 0.6);
  h.advance(2.0);
  EXPECT_TRUE(kid->transform().child(1)->active_self()) << "seated pose";
  EXPECT_FALSE(kid->transform().child(0)->active_self());
}

TEST_F(SaloonPlay, SixStarsOpenTheGiftBox) {
  game::star_gotopos::counter = 2;  // three stars were found in earlier rooms
  h.tap("HiddenStar1");
  h.advance(0.6);
  h.tap("HiddenStar2");
  h.advance(0.6);
  // The flying star crosses the room every 17 s: tap it once it is on screen.
  bool tapped = false;
  for (int f = 0; f < 60 * 20 && !tapped; ++f) {
    h.frame();
    SceneObject* fly = h.find("flying_star");
    if (!fly) continue;
    auto p = engine::ui::screen_point_of(*fly);
    if (p && p->x > 200 && p->x < 1720 && p->y > 200 && p->y < 880) {
      h.tap(engine::ScriptTarget{*p});
      tapped = true;
    }
  }
  ASSERT_TRUE(tapped);
  h.advance(2.0);
  EXPECT_EQ(game::star_gotopos::counter, -1);
  SceneObject* box = h.find("GiftBox");
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->transform().find("Box")->transform().local_scale().x, 2.f);
}

}  // namespace
