// Bodies and colliders against their transforms: falling, resting, following, scene fields.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Limits.h"
#include "engine/core/SceneLoader.h"

using engine::BodyType2D;
using engine::BoxCollider2D;
using engine::Rigidbody2D;
using engine::SceneObject;

namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, DroppedBoxComesToRestOnAStaticFloor) {
  auto* floor = box("floor", {0, 0}, {10, 1});
  auto* crate = box("crate", {0.3f, 3}, {1, 1}, BodyType2D::dynamic);
  record(crate);
  h.advance(3);
  EXPECT_NEAR(pos(crate).y, 1.0f, 0.03f);  // floor top 0.5 plus half the crate
  EXPECT_NEAR(pos(crate).x, 0.3f, 1e-3f);
  EXPECT_NEAR(crate->transform().euler_angles().z, 0.f, 0.1f);
  EXPECT_LT(glm::length(crate->get<Rigidbody2D>().velocity()), 0.01f);
  const auto ev = take_events();
  EXPECT_EQ(count(ev, "crate collision_enter floor"), 1);
  EXPECT_GT(count(ev, "crate collision_stay floor"), 0);
  EXPECT_EQ(count(ev, "crate collision_exit floor"), 0);
  // The contact as the crate sees it: the floor below pushes up, and the floor has no body.
  const engine::Collision2D& c = crate->get<Recorder>().last;
  EXPECT_EQ(c.object.get(), floor);
  EXPECT_FALSE(c.rigidbody);
  ASSERT_GT(c.point_count, 0);
  EXPECT_NEAR(c.contacts()[0].normal.y, 1.f, 1e-3f);
  EXPECT_NEAR(c.contacts()[0].point.y, 0.5f, 0.03f);
}

TEST_F(Bodies, GravityScaleZeroHoldsAnItemAndOneLetsItFall) {
  auto* item = box("item", {1, 2}, {1, 1}, BodyType2D::dynamic);
  auto& rb = item->get<Rigidbody2D>();
  rb.set_gravity_scale(0);
  h.advance(2);
  EXPECT_EQ(pos(item), glm::vec2(1, 2));
  rb.set_gravity_scale(1);  // even a body that fell asleep while floating
  h.advance(0.5);
  EXPECT_LT(pos(item).y, 1.0f);
}

TEST_F(Bodies, MovingReparentingAndRescalingReachTheBodyBeforeTheNextStep) {
  auto* holder = SceneObject::create("holder");
  holder->transform().set_position({10, 0, 0});
  auto* wall = box("wall", {0, 0}, {1, 1});
  auto* item = box("item", {0, 5}, {1, 1}, BodyType2D::kinematic);
  // Queries see a moved static collider and kinematic body at once.
  wall->transform().set_position({3, 0, 0});
  item->transform().set_position({-3, 0, 0});
  EXPECT_EQ(engine::Physics2D::overlap_point({3, 0}).size(), 1u);
  EXPECT_EQ(engine::Physics2D::overlap_point({-3, 0}).size(), 1u);
  EXPECT_EQ(item->get<Rigidbody2D>().position(), glm::vec2(-3, 0));
  // Re-parented (world kept), then the parent moves and scales: the child collider follows.
  wall->transform().set_parent(holder);
  holder->transform().set_position({20, 0, 0});
  holder->transform().set_local_scale({3, 3, 1});
  auto hits = engine::Physics2D::overlap_point({20 + 3 * -7 + 1.4f, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0]->object(), wall);
  const engine::Bounds2D b = wall->get<BoxCollider2D>().bounds();
  EXPECT_NEAR(b.size().x, 3.f, 1e-4f);
  EXPECT_NEAR(b.center().x, -1.f, 1e-4f);
}

TEST_F(Bodies, OnlyWhatMovedSinceTheLastStepIsRematchedAndNothingMovedIsMissed) {
  // Settled first, so that later syncs look only at what changed.
  auto* shelf = SceneObject::create("shelf");
  auto* bracket = SceneObject::create("bracket", shelf);
  auto* jar = box("jar", {0, 0}, {1, 1}, std::nullopt, false, bracket);
  auto* cup = box("cup", {5, 0}, {1, 1}, BodyType2D::kinematic);
  auto* gone = box("gone", {9, 0}, {1, 1}, BodyType2D::kinematic);
  h.advance(0.5);
  // A grandparent without any physics moves: the grandchild's static collider goes with it.
  shelf->transform().set_position({0, 7, 0});
  // A body moved twice between steps ends where it was put last.
  cup->transform().set_position({5, 3, 0});
  cup->transform().set_position({5, -3, 0});
  h.frame();
  EXPECT_EQ(engine::Physics2D::overlap_point({0, 0}).size(), 0u);
  ASSERT_EQ(engine::Physics2D::overlap_point({0, 7}).size(), 1u);
  EXPECT_EQ(&engine::Physics2D::overlap_point({0, 7})[0]->object(), jar);
  EXPECT_EQ(cup->get<Rigidbody2D>().position(), glm::vec2(5, -3));
  // Moved, then destroyed before any sync.
  gone->transform().set_position({9, 9, 0});
  engine::destroy_immediate(gone);
  h.frame();
  EXPECT_EQ(engine::Physics2D::overlap_point({9, 9}).size(), 0u);
  // Switched off, moved, switched on: the body is matched to where its object went.
  cup->get<Rigidbody2D>().set_enabled(false);
  h.frame();
  cup->transform().set_position({-5, 0, 0});
  h.frame();
  cup->get<Rigidbody2D>().set_enabled(true);
  h.frame();
  EXPECT_EQ(cup->get<Rigidbody2D>().position(), glm::vec2(-5, 0));
}

TEST_F(Bodies, ACarriedBodyKeepsItsShapeWhileItMovesAndTakesEveryOtherChangeAtOnce) {
  // Moves alone leave the fixture as built; each other change must still reach it before the
  // next query, and the coordinate limit still holds for the whole shape.
  auto* holder = SceneObject::create("holder");
  auto* item = box("item", {0, 0}, {1, 1}, BodyType2D::kinematic, false, holder);
  auto found = [](glm::vec2 p) { return engine::Physics2D::overlap_point(p).size() == 1u; };
  for (int i = 1; i <= 3; ++i) {
    item->transform().set_position({2.f * static_cast<float>(i), 1, 0});
    h.frame();
  }
  EXPECT_TRUE(found({6.4f, 1.4f}));
  EXPECT_FALSE(found({6.7f, 1}));
  item->transform().set_local_scale({2, 1, 1});
  EXPECT_TRUE(found({6.9f, 1}));
  item->transform().set_local_scale({1, 1, 1});
  item->get<BoxCollider2D>().set_size({1, 3});
  EXPECT_TRUE(found({6, 2.4f}));
  item->transform().set_local_euler_angles({0, 0, 90});
  EXPECT_TRUE(found({7.4f, 1}));
  EXPECT_FALSE(found({6, 2.4f}));
  holder->transform().set_local_scale({1, 2, 1});  // the item's long side now lies along x
  item->transform().set_position({0, 0, 0});
  EXPECT_TRUE(found({1.4f, 0}));
  EXPECT_TRUE(found({0, 0.9f}));
  holder->transform().set_local_scale({1, 1, 1});
  item->transform().set_local_euler_angles({0, 0, 0});
  h.frame();
  // Its centre within the limit, its edge beyond it: refused as before, and back once inside.
  const float edge = engine::limits::physics_coordinate;
  item->transform().set_position({edge - 0.1f, 0, 0});
  h.frame();
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "too far out"));
  EXPECT_FALSE(found({edge - 0.1f, 0}));
  item->transform().set_position({5, 0, 0});
  h.frame();
  EXPECT_TRUE(found({5, 1.4f}));
}

TEST_F(Bodies, AFixtureBuiltWhileItsBodyLaggedIsPutRightAtTheNextMove) {
  // A move smaller than the pose tolerance leaves the body where it was; a shape built then sits a
  // little off in the body's frame. The next real move must still match it to its object exactly.
  auto* item = box("item", {15, 0}, {1, 1}, BodyType2D::kinematic);
  h.frame();
  item->transform().set_position({15.0001f, 0, 0});
  item->get<BoxCollider2D>().set_size({1, 2});
  h.frame();
  item->transform().set_position({20, 0, 0});
  h.frame();
  EXPECT_EQ(engine::Physics2D::overlap_point({20.49995f, 0}).size(), 1u);
  EXPECT_TRUE(engine::Physics2D::overlap_point({20.50005f, 0}).empty());
}

TEST_F(Bodies, AWorldEmptiedOfBodiesStartsAfreshWithItsSettings) {
  engine::Physics2D::set_gravity({0, -2});
  engine::Physics2D::set_layer_collision(3, 4, false);
  auto* first = box("first", {0, 0}, {1, 1}, BodyType2D::dynamic);
  h.advance(0.2);
  engine::destroy_immediate(first);
  ASSERT_EQ(engine::Physics2D::body_count(), 0);
  // The next bodies fall at the gravity set before, touch, and keep the layer rule.
  box("floor", {0, -3}, {10, 1});
  auto* crate = box("crate", {0, 0}, {1, 1}, BodyType2D::dynamic);
  auto* ghost = box("ghost", {3, 0}, {1, 1}, BodyType2D::dynamic);
  ghost->set_layer(3);
  auto* wall = box("wall", {3, -2}, {1, 1});
  wall->set_layer(4);
  record(crate);
  h.advance(0.5);
  EXPECT_NEAR(engine::Physics2D::gravity().y, -2.f, 1e-6f);
  EXPECT_NEAR(crate->get<Rigidbody2D>().velocity().y, -1.f, 0.05f);  // 0.5 s at 2 m/s²
  h.advance(3);
  EXPECT_GT(count(take_events(), "crate collision_enter floor"), 0);
  EXPECT_LT(pos(ghost).y, -1.5f);  // through the wall it may not touch (on it, it would rest at -1), onto the floor
  EXPECT_EQ(engine::Physics2D::overlap_point({0, -3}).size(), 1u);
}

TEST_F(Bodies, SimulatedDynamicBodiesWriteBackPositionAndRotation) {
  box("floor", {0, 0}, {10, 1});
  auto* plank = box("plank", {0, 3}, {2, 0.5f}, BodyType2D::dynamic);
  plank->transform().set_euler_angles({0, 0, 30});
  h.advance(3);
  // A tilted plank lands and tips flat onto the floor; its transform shows where it ended.
  const float z = plank->transform().euler_angles().z;
  EXPECT_TRUE(std::abs(z) < 1.f || std::abs(z - 180.f) < 1.f || std::abs(z - 360.f) < 1.f) << z;
  EXPECT_NEAR(pos(plank).y, 0.75f, 0.05f);
  EXPECT_EQ(plank->get<Rigidbody2D>().position(), pos(plank));
  // A frozen one keeps its rotation.
  auto* frozen = box("frozen", {4, 3}, {2, 0.5f}, BodyType2D::dynamic);
  frozen->get<Rigidbody2D>().set_freeze_rotation(true);
  frozen->transform().set_euler_angles({0, 0, 30});
  h.advance(2);
  EXPECT_NEAR(frozen->transform().euler_angles().z, 30.f, 1e-3f);
}

TEST_F(Bodies, CollidersOnChildrenMoveWithTheNearestAncestorBody) {
  box("floor", {0, 0}, {10, 1});
  auto* cart = box("cart", {0, 3}, {1, 1}, BodyType2D::dynamic);
  auto* wheel = box("wheel", {0, 2}, {0.5f, 0.5f}, std::nullopt, false, cart);
  EXPECT_EQ(wheel->get<BoxCollider2D>().attached_rigidbody(), &cart->get<Rigidbody2D>());
  h.advance(3);
  // The wheel carries the cart: it lands on the floor, the cart rests on top of it.
  EXPECT_NEAR(pos(wheel).y, 0.75f, 0.05f);
  EXPECT_NEAR(pos(cart).y, 1.75f, 0.05f);
  // Without the body the wheel becomes a static collider where it stands.
  engine::destroy(&cart->get<Rigidbody2D>());
  h.frame();
  EXPECT_EQ(wheel->get<BoxCollider2D>().attached_rigidbody(), nullptr);
  const glm::vec2 at = pos(wheel);
  h.advance(1);
  EXPECT_EQ(pos(wheel), at);
  EXPECT_EQ(engine::Physics2D::overlap_point(at).size(), 1u);
}

TEST_F(Bodies, MassComesFromTheCollidersUnlessSet) {
  auto* item = box("item", {0, 0}, {2, 1}, BodyType2D::dynamic);
  auto& rb = item->get<Rigidbody2D>();
  engine::Physics2D::sync_transforms();
  EXPECT_NEAR(rb.mass(), 2.f, 1e-4f);
  rb.set_mass(5);
  EXPECT_NEAR(rb.mass(), 5.f, 1e-4f);
  item->get<BoxCollider2D>().set_size({4, 4});  // a rebuilt fixture keeps the set mass
  engine::Physics2D::sync_transforms();
  EXPECT_NEAR(rb.mass(), 5.f, 1e-4f);
  rb.set_mass(0);
  EXPECT_NEAR(rb.mass(), 16.f, 1e-3f);
  rb.set_mass(-1);
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "mass must be 0"));
  EXPECT_NEAR(rb.mass(), 16.f, 1e-3f);
  // Forces and impulses follow the mass.
  rb.set_gravity_scale(0);
  rb.add_force({16, 0}, engine::ForceMode::impulse);
  EXPECT_NEAR(rb.velocity().x, 1.f, 1e-4f);
}

TEST_F(Bodies, SceneFieldsByName) {
  auto roots = h.load_fixture(R"([{"id": "a", "transform": {"pos": [1, 2]}, "components": [
      {"type": "Rigidbody2D", "body_type": "kinematic", "gravity_scale": 0.5, "simulated": false, "mass": 3,
       "freeze_rotation": true, "linear_drag": 1, "angular_drag": 2},
      {"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "is_trigger": true, "friction": 0.1}]}])");
  auto& rb = roots[0]->get<Rigidbody2D>();
  EXPECT_EQ(rb.body_type(), BodyType2D::kinematic);
  EXPECT_TRUE(rb.is_kinematic());
  EXPECT_FLOAT_EQ(rb.gravity_scale(), 0.5f);
  EXPECT_FALSE(rb.simulated());
  EXPECT_FLOAT_EQ(rb.mass(), 3.f);
  EXPECT_TRUE(rb.freeze_rotation());
  auto& c = roots[0]->get<BoxCollider2D>();
  EXPECT_EQ(c.size(), glm::vec2(2, 1));
  EXPECT_EQ(c.offset(), glm::vec2(0.5f, 0));
  EXPECT_TRUE(c.is_trigger());
  // Not simulated: out of queries until switched on.
  EXPECT_TRUE(engine::Physics2D::overlap_point({2.2f, 2}, engine::Physics2D::all_layers).empty());
  rb.set_simulated(true);
  EXPECT_EQ(engine::Physics2D::overlap_point({2.2f, 2}, engine::Physics2D::all_layers).size(), 1u);

  struct Bad {
    const char* json;
    const char* problem;
  };
  for (const Bad& bad : {Bad{R"({"type": "Rigidbody2D", "body_type": "floppy"})", "expected \"dynamic\""},
                         Bad{R"({"type": "Rigidbody2D", "mass": -2})", "mass must be"},
                         Bad{R"({"type": "BoxCollider2D", "size": [-1, 1]})", "size must not be negative"}}) {
    auto r = engine::SceneLoader::build_text(std::string(R"([{"id": "b", "components": [)") + bad.json + "]}]", "bad");
    ASSERT_EQ(r.problems.size(), 1u) << bad.json;
    EXPECT_NE(r.problems[0].find(bad.problem), std::string::npos) << r.problems[0];
  }
}

TEST_F(Bodies, DefaultSizeFollowsTheRectAroundItsPivot) {
  auto* o = SceneObject::create("panel_item");
  o->transform().set_size({200, 100});
  o->transform().set_pivot({0, 0});
  o->transform().set_local_scale({0.01f, 0.01f, 1});
  auto& c = o->add_component<BoxCollider2D>();
  engine::Bounds2D b = c.bounds();
  EXPECT_NEAR(b.min.x, 0, 1e-5f);
  EXPECT_NEAR(b.min.y, 0, 1e-5f);
  EXPECT_NEAR(b.max.x, 2, 1e-5f);
  EXPECT_NEAR(b.max.y, 1, 1e-5f);
  EXPECT_EQ(engine::Physics2D::overlap_point({1.9f, 0.9f}).size(), 1u);
  o->transform().set_size({400, 100});  // an image resized to its sprite follows
  EXPECT_EQ(engine::Physics2D::overlap_point({3.9f, 0.9f}).size(), 1u);
  auto* plain = SceneObject::create("plain");
  EXPECT_EQ(plain->add_component<BoxCollider2D>().size(), glm::vec2(1, 1));
}

TEST_F(Bodies, ShapesTooSmallToSimulateAreLeftOutAndComeBack) {
  auto* sliver = box("sliver", {0, 0}, {1, 1});
  sliver->transform().set_local_scale({0.001f, 1, 1});
  EXPECT_TRUE(engine::Physics2D::overlap_point({0, 0}).empty());
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "too small"));
  sliver->transform().set_local_scale({0, 0, 0});
  h.frames(5);
  sliver->transform().set_local_scale({1, 1, 1});
  EXPECT_EQ(engine::Physics2D::overlap_point({0, 0}).size(), 1u);
  sliver->get<BoxCollider2D>().set_size({-1, 2});
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "refused"));
  EXPECT_EQ(sliver->get<BoxCollider2D>().size(), glm::vec2(1, 1));
}

TEST_F(Bodies, BodiesLeaveTheWorldWithTheirObjects) {
  const int before = engine::Physics2D::body_count();
  auto* a = box("a", {0, 0}, {1, 1}, BodyType2D::dynamic);
  auto* b = box("b", {5, 0});
  engine::Physics2D::sync_transforms();
  EXPECT_EQ(engine::Physics2D::body_count(), before + 2);
  engine::destroy(a);
  engine::destroy(b);
  h.frame();
  EXPECT_EQ(engine::Physics2D::body_count(), before);
}

TEST_F(Bodies, ThrownRigidbodyFallsUnderGravityAndTakesForces) {
  auto* copy = SceneObject::create("copy");
  auto& rb = copy->add_component<engine::Rigidbody>();
  h.advance(1.0);
  EXPECT_NEAR(copy->transform().position().y, -0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(rb.velocity().y, -9.81f, 0.2f);

  auto* pushed = SceneObject::create("pushed");
  auto& p = pushed->add_component<engine::Rigidbody>();
  p.set_use_gravity(false);
  p.set_mass(2);
  p.add_force({0, 0, -10}, engine::ForceMode::impulse);
  EXPECT_EQ(p.velocity(), glm::vec3(0, 0, -5));
  p.add_force({10, 0, 0});  // over one fixed step: 10 / 2 * 0.02
  engine::Rigidbody::step_all(0.02f);
  EXPECT_NEAR(p.velocity().x, 0.1f, 1e-5f);
  EXPECT_NEAR(pushed->transform().position().z, -0.1f, 1e-5f);
  engine::Rigidbody::step_all(0.02f);
  EXPECT_NEAR(p.velocity().x, 0.1f, 1e-5f);  // the force lasted one step
  p.set_is_kinematic(true);
  const glm::vec3 at = pushed->transform().position();
  engine::Rigidbody::step_all(0.02f);
  EXPECT_EQ(pushed->transform().position(), at);
  pushed->set_active(false);  // inactive objects do not move either
  p.set_is_kinematic(false);
  engine::Rigidbody::step_all(0.02f);
  EXPECT_EQ(pushed->transform().position(), at);
}

}  // namespace
