#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/panel/characterbg_script.h"
#include "game/rooms/EatingBiteMarks.h"
#include "game/rooms/FinalScene.h"

namespace {

using engine::SceneObject;

// The real eating scene (build index 4), entered after the first scene.
class EatingRoom : public ::testing::Test {
 protected:
  testing_support::GameHarness h;
  void SetUp() override {
    ASSERT_TRUE(h.load_scene("splash"));
    engine::SceneManager::load_scene(4);
    h.frames(3);
    ASSERT_EQ(engine::SceneManager::active_scene_name(), "Eating");
    h.advance(1.5);  // foods and characters rest on the floor
  }
  glm::vec2 screen_of(glm::vec2 world) { return glm::vec2(engine::ui::Camera::main()->world_to_screen({world, 0})); }
  glm::vec2 screen_of(const SceneObject& o) { return glm::vec2(engine::ui::Camera::main()->world_to_screen(o.transform().position())); }
  glm::vec2 mouth_of(const char* character) { return screen_of(*h.find(character)->transform().child(3)); }
};

TEST_F(EatingRoom, FoodDraggedToAMouthLosesABiteEveryFifthOfASecond) {
  SceneObject* grapes = h.find("Grapes");
  const int n = grapes->transform().child_count();
  ASSERT_EQ(n, 6);
  h.drag(screen_of(*grapes), mouth_of("Mia"), 0.4);
  // Touched on arrival; bites follow at 0.2 s, one child each, then the stem.
  int seen_hidden = 0;
  double t = 0;
  while (grapes->active_self() && t < 3) {
    h.frame();
    t += testing_support::Harness::frame_seconds;
    int hidden = 0;
    for (int i = 0; i < n; ++i) hidden += !grapes->transform().child(i)->active_self();
    EXPECT_GE(hidden, seen_hidden);  // one by one, never back
    seen_hidden = hidden;
  }
  EXPECT_FALSE(grapes->active_self());
  EXPECT_EQ(seen_hidden, n);
  EXPECT_NEAR(t, 0.2 * (n + 1), 0.45);  // plus the drag's own last frames
}

// The panel covers the floor when it is open, so the cookies and the cup go onto the tray first.
TEST_F(EatingRoom, APanelCharacterDoesNotEatButStillEmptiesACup) {
  SceneObject* cookies = h.find("Cookies");
  SceneObject* cup = h.find("cup");
  h.drag(screen_of(*cookies), glm::vec2(860, 800), 0.4);
  h.drag(screen_of(*cup), glm::vec2(1060, 800), 0.4);
  h.advance(1.5);
  h.tap("CharacterToggle");
  h.advance(1.6);
  h.tap("KidButton");
  h.advance(0.5);
  SceneObject* kid = h.find("char3");
  ASSERT_NE(kid, nullptr);
  ASSERT_NE(kid->get_component<game::characterbg_script>(), nullptr);
  SceneObject* mouth = kid->transform().child(3);
  const auto touches_mouth = [&](const SceneObject& o) {
    const glm::vec3 d = o.transform().position() - mouth->transform().position();
    return std::abs(d.x) < 0.5f && std::abs(d.y) < 0.5f;
  };
  h.log().clear();
  // Carried to the mouth of a character that still sits in the list, and held there.
  h.press(screen_of(*cookies));
  h.move(mouth_of("char3"));
  h.frames(4);
  EXPECT_TRUE(touches_mouth(*cookies));
  h.advance(1.5);
  EXPECT_TRUE(cookies->active_self());
  for (int i = 0; i < cookies->transform().child_count(); ++i) EXPECT_TRUE(cookies->transform().child(i)->active_self());
  h.release(mouth_of("char3"));
  h.frames(2);
  h.press(screen_of(*cup));
  h.move(mouth_of("char3"));
  h.frames(4);
  EXPECT_TRUE(touches_mouth(*cup));
  h.release(mouth_of("char3"));
  h.frames(2);
  EXPECT_EQ(cup->get<engine::ui::Image>().sprite.path(), "art/props/cup_empty.svg");
  EXPECT_EQ(h.log().count(engine::log::Level::info, "cup"), 1);
  EXPECT_EQ(h.log().count(engine::log::Level::error), 0);
  h.advance(1);
  EXPECT_TRUE(cookies->active_self());
  // Once out of the list the same character eats.
  h.drag(screen_of(*kid), glm::vec2(1500, 760), 0.5);
  h.advance(1.5);
  EXPECT_EQ(kid->get_component<game::characterbg_script>(), nullptr);
  h.tap("CharacterToggle");  // the list goes; the cookies on the floor show again
  h.advance(1.6);
  h.press(screen_of(*cookies));
  h.move(mouth_of("char3"));
  h.frames(4);
  h.release(mouth_of("char3"));
  h.advance(1.2);
  EXPECT_FALSE(cookies->active_self());
}

TEST_F(EatingRoom, APressInTheBiteRectangleLeavesAMarkAndOneOnItsEdgeOnlyLogs) {
  // Screen points: the rectangle is world -2.4 < x < 2.4, -1.91 < y < 0; screen (960, 540) is world (0, 0).
  struct Case {
    glm::vec2 screen;
    bool mark;
  };
  const Case cases[] = {{{960, 432}, true},  {{960, 540}, false}, {{1220, 432}, false}, {{700, 432}, false},
                        {{960, 333}, false}, {{1210, 530}, true}};
  const auto inside = [&] { return h.log().count(engine::log::Level::info, "In To The Rect Start"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
    h.log().clear();
    const int before = game::eating::bite_mark_count();
    h.tap(c.screen);
    h.frame();
    EXPECT_EQ(h.log().count(engine::log::Level::info, "Rect Start") - inside(), 1);
    EXPECT_EQ(h.log().count(engine::log::Level::info, "Rect End"), 1);
    EXPECT_EQ(inside(), c.mark ? 1 : 0);
    EXPECT_EQ(game::eating::bite_mark_count() - before, c.mark ? 1 : 0);
  }
  // Exactly on the side edge.
  h.log().clear();
  const int before = game::eating::bite_mark_count();
  h.find("RoomController")->get<game::FinalScene>().AddMask(2.4f, -1.f);
  EXPECT_EQ(inside(), 0);
  EXPECT_EQ(h.log().count(engine::log::Level::info, "Rect End"), 1);
  EXPECT_EQ(game::eating::bite_mark_count(), before);
}

TEST_F(EatingRoom, ABittenFoodStaysInPlaceAndAThousandBitesKeepTheNewestOnly) {
  SceneObject* donut = h.find("Donut");
  const glm::vec3 at = donut->transform().position();
  h.drag(screen_of(*donut), screen_of(*donut) + glm::vec2(300, -200), 0.3);
  h.frames(2);
  EXPECT_NEAR(donut->transform().position().x, at.x, 1e-3f);
  EXPECT_NEAR(donut->transform().position().y, at.y, 1e-3f);
  EXPECT_EQ(h.find("eat_again")->transform().local_scale().x, 0.f);  // the hint went with the first bite
  for (int i = 0; i < 1000; ++i) {
    h.tap(screen_of(glm::vec2(-1.5f + 0.003f * i, -1.f)));
  }
  h.frame();
  EXPECT_EQ(game::eating::bite_mark_count(), game::eating::max_bite_marks);
  int copies = 0;
  for (auto* r : engine::SceneObject::find_objects_of_type<engine::ui::SpriteRenderer>())
    copies += r->object().name() == "DepthMask" ? 1 : 0;
  EXPECT_EQ(copies, game::eating::max_bite_marks + 1);  // the template and the newest marks
}

}  // namespace
