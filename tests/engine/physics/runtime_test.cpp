// Each runtime has physics of its own: what the game in one changes, a game in another never sees.

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeCases.h"

namespace {

using engine::BodyType2D;
using engine::Physics2D;
using PhysicsRuntimes = PhysicsTest;

// Each case pairs a change with a probe that returns true once that change is visible: gravity set
// to -1 is read back as y == -1, and the layer probe is negated so that true still means changed.
TEST_F(PhysicsRuntimes, TwoRuntimesSideBySideKeepTheirOwnPhysics) {
  const testing_support::RuntimeCase cases[] = {
      {"gravity", [] { Physics2D::set_gravity({0, -1}); }, [] { return Physics2D::gravity().y == -1.f; }},
      {"layer matrix", [] { Physics2D::set_layer_collision(3, 4, false); },
       [] { return !Physics2D::layers_collide(3, 4); }},
      {"bodies", [] { box("crate", {0, 0}, {1, 1}, BodyType2D::dynamic); }, [] { return Physics2D::body_count() > 0; }},
      {"press", [] { box("button", {10, 10}); Physics2D::pointer_down({10, 10}); },
       [] { return Physics2D::pressed_object() != nullptr && Physics2D::pointer_position() == glm::vec2(10, 10); }},
      {"drawing order", [] { Physics2D::set_draw_order([](const auto&, const auto&) { return true; }); },
       [] {
         auto* a = engine::SceneObject::create("a");
         auto* b = engine::SceneObject::create("b");
         // The installed comparator answers true for every pair, so each object counts as above
         // the other. A real drawing order could hold one way at most, which makes both together
         // proof of the custom one.
         const bool custom = Physics2D::drawn_above(*a, *b) && Physics2D::drawn_above(*b, *a);
         // The answer is already stored, so the two probe objects can go before returning.
         engine::destroy_immediate(a);
         engine::destroy_immediate(b);
         return custom;
       }},
  };
  testing_support::expect_second_runtime_starts_clean(cases);
}

}  // namespace
