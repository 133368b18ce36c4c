/*
 * Checks the arithmetic of nested transforms and the bookkeeping around them: conversion between
 * world and local values, reparenting, sibling order and change counters. Most tests build a small
 * tree of objects, change one transform and read the effect on that object or on a descendant.
 * Positions and angles are compared with a tolerance, except for local rotations, which must match
 * a reference product in every bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Harness.h"
#include "engine/core/World.h"

using engine::SceneObject;

namespace {

// Compares each axis on its own, so a failure names the component that is off. The tolerance takes
// up the rounding of going through rotation and scale.
void expect_near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldAndLocalRoundTripThroughRotatedScaledParents) {
  testing_support::Harness h{testing_support::fixture_content()};
  SceneObject* a = SceneObject::create("a");
  SceneObject* b = SceneObject::create("b", a);
  a->transform().set_local_position({10, 5, 0});
  a->transform().set_local_euler_angles({0, 0, 90});
  a->transform().set_local_scale({2, 2, 1});
  b->transform().set_local_position({1, 0, 0});
  // (1,0) scaled by 2 and turned 90 degrees lands 2 units above the parent.
  expect_near(b->transform().position(), {10, 7, 0});
  // Setting a world position must run the parent's steps backwards: the offset (-6, -3.3) turned
  // by -90 degrees is (-3.3, 6), and halved it gives the local position (-1.65, 3).
  b->transform().set_position({4, 1.7f, 0});
  expect_near(b->transform().position(), {4, 1.7f, 0});
  expect_near(a->transform().transform_point(b->transform().local_position()), {4, 1.7f, 0});
  EXPECT_NEAR(b->transform().euler_angles().z, 90.f, 1e-3f);
  b->transform().set_euler_angles({0, 0, 30});
  // 30 degrees in the world less the parent's 90 is -60, which is read back as 300.
  EXPECT_NEAR(b->transform().local_euler_angles().z, 300.f, 1e-3f);
}

TEST(Transform, ReparentKeepsWorldValuesOrLocalOnes) {
  testing_support::Harness h{testing_support::fixture_content()};
  SceneObject* p = SceneObject::create("p");
  p->transform().set_local_position({3, 3, 0});
  // The parent halves both axes and mirrors y, so keeping a world scale of 1 calls for local
  // factors of 2 and -2.
  p->transform().set_local_scale({0.5f, -0.5f, 1});
  p->transform().set_local_euler_angles({0, 0, 45});
  SceneObject* item = SceneObject::create("item");
  item->transform().set_local_position({1, 2, 0});
  item->transform().set_local_euler_angles({0, 0, 10});

  item->transform().set_parent(p, true);
  expect_near(item->transform().position(), {1, 2, 0});
  EXPECT_NEAR(item->transform().lossy_scale().x, 1.f, 1e-4f);
  EXPECT_NEAR(item->transform().lossy_scale().y, 1.f, 1e-4f);

  // Leaving the mirrored parent must bring back the position and the 10 degrees the item started
  // with, so nothing may be lost on the way in and out.
  item->transform().set_parent(nullptr, true);
  expect_near(item->transform().position(), {1, 2, 0});
  EXPECT_NEAR(item->transform().euler_angles().z, 10.f, 1e-3f);

  // With false the local numbers stay as they are and the world position is free to change with
  // the new parent.
  item->transform().set_parent(p, false);
  expect_near(item->transform().local_position(), {1, 2, 0});
  EXPECT_EQ(p->transform().child(0), item);
  EXPECT_EQ(item->parent(), p);
}

TEST(Transform, SiblingOrderAndCycles) {
  testing_support::Harness h{testing_support::fixture_content()};
  SceneObject* p = SceneObject::create("p");
  SceneObject* a = SceneObject::create("a", p);
  SceneObject* b = SceneObject::create("b", p);
  SceneObject* c = SceneObject::create("c", p);
  a->transform().set_as_last_sibling();
  EXPECT_EQ(p->transform().children(), (std::vector<SceneObject*>{b, c, a}));
  a->transform().set_as_first_sibling();
  // The order goes from b, c, a to a, b, c by the line above, and moving c to index 1 then pushes
  // b back to index 2.
  c->transform().set_sibling_index(1);
  EXPECT_EQ(p->transform().children(), (std::vector<SceneObject*>{a, c, b}));
  EXPECT_EQ(b->transform().sibling_index(), 2);
  // An index past the end gives null and does not throw.
  EXPECT_EQ(p->transform().child(7), nullptr);
  p->transform().set_parent(a);  // would make a cycle: refused
  EXPECT_EQ(p->parent(), nullptr);
  SceneObject* d = SceneObject::create("d", c);
  // The path is relative to p and takes one child name per slash-separated part.
  EXPECT_EQ(p->transform().find("c/d"), d);
  EXPECT_EQ(p->transform().find("c/x"), nullptr);
}

TEST(Transform, VersionChangesWhenAnAncestorMoves) {
  testing_support::Harness h{testing_support::fixture_content()};
  SceneObject* p = SceneObject::create("p");
  SceneObject* c = SceneObject::create("c", p);
  // The child itself is left alone below; its counter has to change because its world values
  // depend on the parent.
  const unsigned v = c->transform().version();
  p->transform().set_local_position({1, 0, 0});
  EXPECT_NE(c->transform().version(), v);
}

// The cases run in order on the same objects and each starts from the state the last one left. A
// new case must really change a value, as version is expected to differ every time, and it must
// come before "new parent", after which p no longer affects c.
TEST(Transform, ShapeVersionIgnoresMovesAndFollowsEverythingElse) {
  testing_support::Harness h{testing_support::fixture_content()};
  SceneObject* p = SceneObject::create("p");
  SceneObject* c = SceneObject::create("c", p);
  SceneObject* other = SceneObject::create("other");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool shape;
  };
  const std::vector<Case> cases = {
      {"own move", [&] { c->transform().set_local_position({1, 2, 0}); }, false},
      {"world move", [&] { c->transform().set_position({-3, 2, 0}); }, false},
      {"parent move", [&] { p->transform().set_position({5, 0, 0}); }, false},
      {"own turn", [&] { c->transform().set_local_euler_angles({0, 0, 30}); }, true},
      {"parent turn", [&] { p->transform().set_local_euler_angles({0, 0, 10}); }, true},
      {"parent scale", [&] { p->transform().set_local_scale({2, 1, 1}); }, true},
      {"own size", [&] { c->transform().set_size({40, 20}); }, true},
      {"own pivot", [&] { c->transform().set_pivot({0, 1}); }, true},
      {"new parent", [&] { c->transform().set_parent(other); }, true},
  };
  for (const Case& k : cases) {
    // Both counters are read afresh before each change, so a case is judged by its own step alone.
    const unsigned v = c->transform().version(), s = c->transform().shape_version();
    k.change();
    EXPECT_NE(c->transform().version(), v) << k.what;
    // Comparing two bools checks both directions: the shape version must change where shape is
    // true and must stay put where it is false.
    EXPECT_EQ(c->transform().shape_version() != s, k.shape) << k.what;
  }
}

TEST(Transform, LocalRotationIsTheProductOfItsThreeTurnsBitForBit) {
  // The flat case takes a shorter road; it must land on the same bits, signs of zero included.
  testing_support::Harness h{testing_support::fixture_content()};
  SceneObject* o = SceneObject::create("o");
  // The angles take in both zeros, values tiny enough to vanish in rounding, and turns beyond a
  // full circle. A tilt of -0 equals 0 in a comparison but differs in its sign bit, which can
  // carry through the products.
  const float zs[] = {0.f, -0.f, 90.f, -90.f, 45.5f, 1e-7f, -1e-7f, 180.f, 359.99f, 720.25f, -1e6f};
  const glm::vec3 tilts[] = {{0.f, 0.f, 0.f}, {-0.f, 0.f, 0.f}, {0.f, -0.f, 0.f}, {10.f, 0.f, 0.f}, {0.f, 20.f, 0.f}};
  // A plain float comparison would take -0 for 0; comparing the raw 32-bit patterns does not.
  auto bits = [](glm::quat q) {
    return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.w), std::bit_cast<std::uint32_t>(q.x),
                                        std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z)};
  };
  for (glm::vec3 tilt : tilts)
    for (float z : zs) {
      const glm::vec3 e{tilt.x, tilt.y, z};
      const glm::vec3 r = glm::radians(e);
      // Quaternion products apply from right to left: z first, then x, then y. Regrouping or
      // reordering the factors can change the last bits and with them the reference.
      const glm::quat full = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                             glm::angleAxis(r.z, glm::vec3(0, 0, 1));
      o->transform().set_local_euler_angles(e);
      EXPECT_EQ(bits(o->transform().local_rotation()), bits(full)) << e.x << " " << e.y << " " << e.z;
      // The object has no parent, so its world rotation must be the local one with no rounding
      // added.
      EXPECT_EQ(bits(o->transform().rotation()), bits(full)) << e.x << " " << e.y << " " << e.z;
    }
}

}  // namespace
