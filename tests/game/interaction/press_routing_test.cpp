// Which object a press reaches in a room: the drag controller hears presses from the event system,
// which gives a press on a draggable item to the controller (not to the scroll view the item lies
// in), a swipe on empty space to the scroll view, nothing under an open panel to anyone, and only
// the first finger to the controller.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Modal.h"
#include "RoomFixture.h"

namespace interaction_test {
namespace {

using engine::SceneObject;

class PressRouting : public RoomTest {
 protected:
  SceneObject* content() { return h.find("PanelContent"); }
  // A draggable item held inside the scrolling panel (the panel is at canvas y 420).
  SceneObject* shelf_item(const std::string& name, float x) {
    SceneObject* o = item(name, {0, 0}, {120, 90});
    o->get<engine::Rigidbody2D>().set_gravity_scale(0.f);
    o->transform().set_parent(content(), false);
    o->transform().set_local_position({x, 0.f, 0.f});
    return o;
  }
  float content_x() { return content()->transform().local_position().x; }
  static void finger(engine::InputEvent::Type type, long long id, glm::vec2 at) {
    engine::Input::inject(engine::InputEvent::pointer(type, engine::PointerSource::touch, id, at));
  }
};

TEST_F(PressRouting, APressOnAnItemInAScrollViewCarriesItAndTheViewStaysPut) {
  SceneObject* toy = shelf_item("Toy", -200);
  h.frames(2);
  const float x0 = content_x();
  h.press(screen({-200, 420}));
  for (float x = -150; x <= 200; x += 50) h.move(screen({x, 300}));
  ASSERT_TRUE(controller().draggingItem);
  EXPECT_EQ(controller().draggedObject.get(), toy);
  EXPECT_EQ(content_x(), x0);  // not one frame of scrolling under the finger
  EXPECT_NEAR(canvas_of(toy).x, 200.f, 1.f);
  h.release(screen({200, 300}));
  EXPECT_FALSE(controller().draggingItem);
  EXPECT_EQ(content_x(), x0);
}

TEST_F(PressRouting, ASwipeOnEmptySpaceInTheViewScrollsAndCarriesNothing) {
  shelf_item("Toy", 400);
  h.frames(2);
  const float x0 = content_x();
  h.press(screen({-400, 420}));
  for (float x = -450; x >= -650; x -= 50) h.move(screen({x, 420}));
  EXPECT_FALSE(controller().draggingItem);
  EXPECT_NEAR(content_x(), x0 - 200.f, 1.f);  // it scrolls from where the swipe passed the threshold
  h.release(screen({-650, 420}));
  EXPECT_FALSE(controller().draggingItem);
}

TEST_F(PressRouting, ASwipeThatReachesAnItemTakesItAndTheScrollStopsThere) {
  SceneObject* toy = shelf_item("Toy", 100);
  h.frames(2);
  const float x0 = content_x();
  h.press(screen({-300, 420}));
  h.move(screen({-250, 420}));  // the scroll starts here
  h.move(screen({-200, 420}));  // and moves the view 50 to the right: the toy is now at 150
  ASSERT_FALSE(controller().draggingItem);
  const float scrolled = content_x();
  EXPECT_NEAR(scrolled, x0 + 50.f, 1.f);
  h.move(screen({120, 420}));  // onto the toy, which no longer moves with the view
  ASSERT_TRUE(controller().draggingItem);
  EXPECT_EQ(controller().draggedObject.get(), toy);
  h.move(screen({300, 300}));
  h.move(screen({400, 250}));
  EXPECT_NEAR(content_x(), scrolled, 1.f);
  h.release(screen({400, 250}));
  h.frames(30);  // no glide after the release either
  EXPECT_NEAR(content_x(), scrolled, 1.f);
}

TEST_F(PressRouting, NothingUnderAnOpenPanelIsTakenAndTheSameItemIsOnceItCloses) {
  SceneObject* box = item("Box", {-300, -365});
  h.frames(10);
  SceneObject* panel = SceneObject::create("Panel", h.find("Canvas"));
  panel->transform().set_size({1920, 1080});
  panel->add_component<engine::ui::Image>().color = {0.f, 0.f, 0.f, 0.5f};
  panel->add_component<engine::ui::Modal>();
  h.frame();
  ASSERT_TRUE(engine::ui::Modal::any_open());
  const float x = canvas_of(box).x;
  h.drag(screen_of(box), screen({300, 0}));
  EXPECT_FALSE(controller().draggingItem);
  EXPECT_EQ(box->parent(), props());
  EXPECT_NEAR(canvas_of(box).x, x, 0.5f);
  h.press(screen({300, 0}));  // a slide from the panel onto the box takes nothing either
  h.move(screen_of(box));
  h.move(screen_of(box));
  EXPECT_FALSE(controller().draggingItem);
  h.release(screen_of(box));

  panel->set_active(false);
  h.frame();
  h.press(screen_of(box));
  EXPECT_TRUE(controller().draggingItem);
  h.release(screen_of(box));
}

TEST_F(PressRouting, ASecondFingerNeitherTakesNorMovesWhatTheFirstCarries) {
  SceneObject* box = item("Box", {-300, -365});
  SceneObject* ball = item("Ball", {300, -365});
  h.frames(10);
  using T = engine::InputEvent::Type;
  finger(T::pointer_down, 1, screen_of(box));
  h.frame();
  ASSERT_EQ(controller().draggedObject.get(), box);
  finger(T::pointer_down, 2, screen_of(ball));  // onto the other item
  h.frame();
  finger(T::pointer_move, 2, screen({500, 200}));
  finger(T::pointer_move, 1, screen({-300, 100}));
  h.frame();
  EXPECT_EQ(controller().draggedObject.get(), box);
  EXPECT_EQ(ball->parent(), props());
  EXPECT_NEAR(canvas_of(box).x, -300.f, 2.f);  // taken at its centre, it follows the first finger
  EXPECT_NEAR(canvas_of(box).y, 100.f, 2.f);
  finger(T::pointer_up, 2, screen({500, 200}));
  h.frame();
  h.frame();
  EXPECT_TRUE(controller().draggingItem);  // the first finger still holds it
  finger(T::pointer_up, 1, screen({-300, 100}));
  h.frames(2);
  EXPECT_FALSE(controller().draggingItem);
  EXPECT_EQ(ball->parent(), props());
}

}  // namespace
}  // namespace interaction_test
