// Ray and overlap queries: order, reach, layer masks, triggers, colliders holding the origin.

#include "PhysicsFixture.h"

using engine::BodyType2D;
using engine::Physics2D;
using engine::SceneObject;

namespace {

using Queries = PhysicsTest;

std::vector<std::string> names(const std::vector<engine::RaycastHit2D>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.object->name());
  return out;
}

std::vector<std::string> names(const std::vector<engine::Collider2D*>& list) {
  std::vector<std::string> out;
  for (const auto* c : list) out.push_back(c->object().name());
  return out;
}

TEST_F(Queries, RaycastAllOrderLengthMasksAndIgnoreRaycast) {
  // Created out of order so that only the distance can sort them.
  box("far", {6, 0});
  auto* mid = box("mid", {4, 0}, {1, 1}, BodyType2D::dynamic, true);  // a trigger item counts too
  mid->get<engine::Rigidbody2D>().set_gravity_scale(0);
  box("near", {2, 0});
  box("ignored", {3, 0})->set_layer(2);
  box("saved", {5, 0})->set_layer(8);
  box("behind", {-2, 0});
  const int no_saved = Physics2D::default_raycast_layers() & ~(1 << 8);

  struct Case {
    const char* what;
    float length;
    int mask;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"default", 20, Physics2D::default_raycast_layers(), {"near", "mid", "saved", "far"}},
                        Case{"infinite", std::numeric_limits<float>::infinity(), Physics2D::default_raycast_layers(),
                             {"near", "mid", "saved", "far"}},
                        Case{"short", 3.6f, Physics2D::default_raycast_layers(), {"near", "mid"}},
                        Case{"ends before", 1.4f, Physics2D::default_raycast_layers(), {}},
                        Case{"mask", 20, no_saved, {"near", "mid", "far"}},
                        Case{"all layers", 20, Physics2D::all_layers, {"near", "ignored", "mid", "saved", "far"}}}) {
    EXPECT_EQ(names(Physics2D::raycast_all({0, 0}, {3, 0}, c.length, c.mask)), c.expected) << c.what;
  }
  const auto hits = Physics2D::raycast_all({0, 0}, {1, 0}, 20);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[0].normal.x, -1.f, 1e-4f);
  EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4f);
  EXPECT_EQ(hits[1].rigidbody.get(), &mid->get<engine::Rigidbody2D>());
  EXPECT_FALSE(hits[0].rigidbody);
  EXPECT_EQ(Physics2D::raycast({0, 0}, {-1, 0})->object->name(), "behind");
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 1}).has_value());
}

TEST_F(Queries, CollidersHoldingTheOriginAreHitFirstTopmostFirst) {
  // The drag controller casts from the pointer itself, in the direction of the pointer's position.
  box("table", {1, 1}, {4, 4});
  box("cup", {1, 1}, {1, 1}, BodyType2D::kinematic, true);
  box("shelf", {1, 4}, {4, 1});
  const auto hits = Physics2D::raycast_all({1, 1}, {1, 1}, 0.5f);
  EXPECT_EQ(names(hits), (std::vector<std::string>{"cup", "table"}));
  EXPECT_EQ(hits[0].distance, 0.f);
  EXPECT_EQ(names(Physics2D::raycast_all({1, 1}, {0, 1}, 10)), (std::vector<std::string>{"cup", "table", "shelf"}));
  // A zero direction (a pointer at the world origin) or length finds only what holds the origin.
  EXPECT_EQ(names(Physics2D::raycast_all({1, 1}, {0, 0}, 10)), (std::vector<std::string>{"cup", "table"}));
  EXPECT_EQ(names(Physics2D::raycast_all({1, 1}, {0, 1}, 0)), (std::vector<std::string>{"cup", "table"}));
  // Bad input is refused with a log line, not handed to Box2D.
  EXPECT_TRUE(Physics2D::raycast_all({NAN, 0}, {1, 0}).empty());
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "must be numbers"));
}

TEST_F(Queries, OverlapPointAndAreaFollowShapesAndDrawingOrder) {
  auto* back = box("back", {0, 0}, {2, 2});
  auto* front = box("front", {0.5f, 0}, {2, 2});
  auto* tilted = box("tilted", {5, 0}, {2, 2});
  tilted->transform().set_euler_angles({0, 0, 45});
  EXPECT_EQ(names(Physics2D::overlap_point({0.2f, 0})), (std::vector<std::string>{"front", "back"}));
  front->transform().set_as_first_sibling();
  EXPECT_EQ(names(Physics2D::overlap_point({0.2f, 0})), (std::vector<std::string>{"back", "front"}));
  // A child is drawn above its parent.
  box("sticker", {0, 0}, {0.5f, 0.5f}, std::nullopt, false, back);
  EXPECT_EQ(names(Physics2D::overlap_point({0, 0})), (std::vector<std::string>{"sticker", "back", "front"}));
  // The rotated square: its corner region is empty, its diagonal reaches further.
  EXPECT_TRUE(Physics2D::overlap_point({5.95f, 0.95f}).empty());
  EXPECT_EQ(Physics2D::overlap_point({6.3f, 0}).size(), 1u);
  EXPECT_EQ(names(Physics2D::overlap_area({5.8f, 0.8f}, {6.0f, 1.0f})), std::vector<std::string>{});
  EXPECT_EQ(names(Physics2D::overlap_area({6.0f, 0.5f}, {7.0f, -0.5f})), (std::vector<std::string>{"tilted"}));
  EXPECT_EQ(Physics2D::overlap_area({-1, -1}, {1, 1}).size(), 3u);
  back->set_layer(2);
  EXPECT_EQ(names(Physics2D::overlap_point({0.8f, 0})), (std::vector<std::string>{"front"}));
  EXPECT_EQ(Physics2D::overlap_point({0.8f, 0}, Physics2D::all_layers).size(), 2u);
}

}  // namespace

namespace {

// Huge but finite values: Box2D asserts on a ray whose end rounds onto its start, and float
// precision out there cannot place a body; each is refused with a log line.
TEST_F(Queries, FarOutPositionsAreRefusedWithALineNeverAsserted) {
  box("near", {0, 0});
  const glm::vec2 far{2.8e7f, 5.f};  // a pointer at 3e9 screen pixels
  EXPECT_TRUE(Physics2D::raycast_all(far, {1, 0}, 0.5f).empty());
  EXPECT_TRUE(Physics2D::raycast_all({0, 0}, {1, 0}, 0.5f).size() == 1);
  EXPECT_TRUE(Physics2D::overlap_point(far).empty());
  EXPECT_TRUE(Physics2D::overlap_area({-1, -1}, far).empty());
  Physics2D::pointer_down(far);
  Physics2D::pointer_drag(far);
  Physics2D::pointer_up(far);
  for (const char* what : {"raycast_all: the origin", "overlap_point:", "overlap_area:", "pointer_down:", "pointer_up:"})
    EXPECT_TRUE(h.log().contains(engine::log::Level::error, what)) << what;
  // A short ray where floats are coarse, inside the limit, meets no assertion either.
  EXPECT_TRUE(Physics2D::raycast_all({9.9e4f, 0}, {1, 0}, 1e-4f).empty());

  auto* flung = box("flung", {0, 5}, {1, 1}, BodyType2D::dynamic);
  h.frame();
  flung->transform().set_position({3e9f, 0, 0});
  h.frames(3);
  EXPECT_TRUE(h.log().contains(engine::log::Level::error, "Rigidbody2D on 'flung': its position is not finite or too far out"));
  EXPECT_EQ(h.log().count(engine::log::Level::error, "Rigidbody2D on 'flung'"), 1) << "logged once, not every step";
  // A collider stretched past the limit takes no part instead of reaching Box2D.
  auto* giant = box("giant", {0, -5}, {1, 1});
  giant->transform().set_local_scale({1e6f, 1, 1});
  h.frames(2);
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "too far out"));
  EXPECT_TRUE(Physics2D::overlap_point({0, -5}).empty());
}

}  // namespace
