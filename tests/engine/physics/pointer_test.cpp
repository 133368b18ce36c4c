// Presses on objects' own colliders.

#include "PhysicsFixture.h"

using engine::Physics2D;
using engine::SceneObject;

namespace {

using Pointer = PhysicsTest;

TEST_F(Pointer, PressReachesTheTopColliderOnlyAndStaysWithItUntilRelease) {
  auto* table = box("table", {0, 0}, {4, 4});
  auto* cart = box("cart", {0, 0}, {2, 2});
  auto* veil = box("veil", {0, 0}, {6, 6});  // on top, but on "Ignore Raycast"
  veil->set_layer(2);
  for (auto* o : {table, cart, veil}) record(o);
  Physics2D::pointer_down({0.5f, 0.5f});
  Physics2D::pointer_drag({8, 8});  // off every collider: still the cart's press
  Physics2D::pointer_drag({8, 9});
  Physics2D::pointer_up({9, 9});
  EXPECT_EQ(take_events(), (std::vector<std::string>{"cart mouse_down", "cart mouse_drag", "cart mouse_drag", "cart mouse_up"}));
  EXPECT_EQ(Physics2D::pressed_object(), nullptr);
  EXPECT_EQ(Physics2D::pointer_position(), glm::vec2(9, 9));
  // Outside the cart but on the table.
  Physics2D::pointer_down({1.5f, 1.5f});
  Physics2D::pointer_up({1.5f, 1.5f});
  EXPECT_EQ(take_events(), (std::vector<std::string>{"table mouse_down", "table mouse_up"}));
  // Nothing under the pointer: nothing happens, and a drag without a press goes nowhere.
  Physics2D::pointer_down({20, 20});
  Physics2D::pointer_drag({0, 0});
  Physics2D::pointer_up({0, 0});
  EXPECT_TRUE(take_events().empty());
}

TEST_F(Pointer, DrawOrderIsPluggable) {
  auto* a = box("a", {0, 0}, {2, 2});
  auto* b = box("b", {0, 0}, {2, 2});
  record(a);
  record(b);
  // "Sorting order" kept in the name's length here: the longer name is drawn above.
  a->set_name("a_long");
  Physics2D::set_draw_order([](const SceneObject& x, const SceneObject& y) { return x.name().size() > y.name().size(); });
  Physics2D::pointer_down({0, 0});
  Physics2D::pointer_up({0, 0});
  EXPECT_EQ(take_events(), (std::vector<std::string>{"a_long mouse_down", "a_long mouse_up"}));
  Physics2D::set_draw_order({});
  Physics2D::pointer_down({0, 0});
  Physics2D::pointer_up({0, 0});
  EXPECT_EQ(take_events(), (std::vector<std::string>{"b mouse_down", "b mouse_up"}));
}

struct SelfDestruct : engine::Behaviour {
  void on_mouse_down() override { engine::destroy_immediate(&object()); }
};

TEST_F(Pointer, DisabledOrDestroyedReceiversAreSkipped) {
  auto* cart = box("cart", {0, 0}, {2, 2});
  auto& rec = record(cart);
  rec.set_enabled(false);
  Physics2D::pointer_down({0, 0});
  Physics2D::pointer_up({0, 0});
  EXPECT_TRUE(take_events().empty());
  rec.set_enabled(true);
  // Pressed, then its collider is disabled while held (the cart moving away): drag and up still arrive.
  Physics2D::pointer_down({0, 0});
  cart->get<engine::BoxCollider2D>().set_enabled(false);
  Physics2D::pointer_drag({0, 0});
  Physics2D::pointer_up({0, 0});
  EXPECT_EQ(take_events(), (std::vector<std::string>{"cart mouse_down", "cart mouse_drag", "cart mouse_up"}));
  // A receiver that destroys its object during the press.
  auto* bomb = box("bomb", {5, 0});
  bomb->add_component<SelfDestruct>();
  record(bomb);
  Physics2D::pointer_down({5, 0});
  EXPECT_EQ(Physics2D::pressed_object(), nullptr);
  Physics2D::pointer_drag({5, 0});
  Physics2D::pointer_up({5, 0});
  EXPECT_TRUE(take_events().empty());
}

}  // namespace
