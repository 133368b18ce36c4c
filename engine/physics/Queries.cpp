// Ray and overlap queries against the colliders as their transforms stand now.

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

#include "DrawOrder.h"
#include "PhysicsWorld.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

using detail::collider_of;
using detail::PhysicsWorld;

constexpr float max_ray = 1e6f;  // an infinite ray is cast this far

// Finite and within the coordinates Box2D can work with.
bool usable(glm::vec2 v) {
  return std::fabs(v.x) <= limits::physics_coordinate && std::fabs(v.y) <= limits::physics_coordinate;
}
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Bit n of the mask stands for layer n: mask 8 (binary 1000) lets through layer 3 alone. The mask
// is shifted as unsigned, so one with its top bit set, such as ~4, brings in zeros. The layer must
// lie in 0 to 31 for the shift to be defined.
bool passes(const Collider2D& c, int layer_mask) {
  const SceneObject& o = c.object();
  return !o.is_destroying() && o.active_in_hierarchy() &&
         ((static_cast<std::uint32_t>(layer_mask) >> static_cast<std::uint32_t>(o.layer())) & 1u);
}

struct Collect final : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    // True keeps the query going; false would end it at the first fixture.
    return true;
  }
};

// A coarse search only: Box2D compares bounding boxes, which it keeps slightly enlarged, so
// fixtures that merely come near the box are returned too. Callers follow it with an exact test on
// the shape.
std::vector<b2Fixture*> fixtures_in(glm::vec2 lo, glm::vec2 hi) {
  b2AABB box;
  box.lowerBound.Set(lo.x, lo.y);
  box.upperBound.Set(hi.x, hi.y);
  Collect c;
  PhysicsWorld::get().world().QueryAABB(&c, box);
  return std::move(c.found);
}

// The order is worked out on the owning objects and comes back as indices, which pick the
// colliders from `list`. `objects` must therefore stay parallel to `list`.
std::vector<Collider2D*> topmost_first(std::vector<Collider2D*> list) {
  std::vector<const SceneObject*> objects;
  objects.reserve(list.size());
  for (Collider2D* c : list) objects.push_back(&c->object());
  std::vector<Collider2D*> out;
  out.reserve(list.size());
  for (std::size_t i : detail::topmost_first(objects)) out.push_back(list[i]);
  return out;
}

RaycastHit2D make_hit(Collider2D& c, glm::vec2 point, glm::vec2 normal, float distance, float fraction) {
  RaycastHit2D h;
  h.collider = &c;
  h.object = &c.object();
  h.rigidbody = c.attached_rigidbody();
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.fraction = fraction;
  return h;
}

}  // namespace

int Physics2D::default_raycast_layers() {
  // Layer 2 stands in when the project names no such layer. With 2 the result is ~4, every bit set
  // except bit 2.
  const int ignore = Project::layer("Ignore Raycast").value_or(2);
  return ~(1 << ignore);
}

// Builds the result in two parts: colliders that already hold the origin, topmost first at
// distance 0, then those the ray meets further on, nearest first. Each collider of the first part
// is left out of the second.
std::vector<RaycastHit2D> Physics2D::raycast_all(glm::vec2 origin, glm::vec2 direction, float length, int layer_mask) {
  if (!finite(origin) || !finite(direction) || std::isnan(length)) {
    log::error("Physics2D.raycast_all: origin, direction and length must be numbers; no hits");
    return {};
  }
  if (!usable(origin)) {
    log::errorf("Physics2D.raycast_all: the origin ({}, {}) is beyond {} world units; no hits", origin.x, origin.y,
                limits::physics_coordinate);
    return {};
  }
  PhysicsWorld& pw = PhysicsWorld::get();
  // Brings the Box2D world up to date with the transforms; it has to come before the first fixture
  // lookup below.
  pw.sync();
  const float dlen = std::hypot(direction.x, direction.y);
  // A negative length becomes 0 and an infinite one becomes max_ray, so `end` is computed from a
  // finite number.
  const float reach = std::min(std::max(length, 0.f), max_ray);
  const bool has_ray = dlen > 0 && reach >= 1e-6f;
  // Scaled to length 1 so that `reach` is in world units whatever the length of `direction`: (3,
  // 4) becomes (0.6, 0.8). A zero direction stays zero instead of being divided by 0, and then
  // only the colliders holding the origin can be found.
  const glm::vec2 dir = dlen > 0 ? direction / dlen : glm::vec2(0.f);

  // Colliders holding the origin: Box2D's ray test starts outside shapes, so these come first.
  std::vector<Collider2D*> inside;
  for (b2Fixture* f : fixtures_in(origin, origin))
    if (f->TestPoint(b2Vec2(origin.x, origin.y)))
      if (Collider2D* c = collider_of(f); passes(*c, layer_mask)) inside.push_back(c);
  std::vector<RaycastHit2D> hits;
  // There is no surface point to report from inside a shape, so the hit lies at the origin and its
  // normal points back along the ray.
  for (Collider2D* c : topmost_first(inside)) hits.push_back(make_hit(*c, origin, -dir, 0.f, 0.f));

  const glm::vec2 end = origin + dir * reach;
  // A ray too short to move the end point in float (far from the origin) meets nothing new, and
  // Box2D asserts on a ray of length 0.
  if (has_ray && end != origin) {
    struct Ray final : b2RayCastCallback {
      struct Hit {
        Collider2D* c;
        b2Vec2 p, n;
        float fraction;
      };
      std::vector<Hit> found;
      float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        found.push_back({collider_of(f), p, n, fraction});
        // Box2D reports fixtures in no particular order, and returning 1 leaves the ray unclipped;
        // the sorting is done below.
        return 1.f;  // keep going: every hit is wanted
      }
    } ray;
    pw.world().RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    std::vector<Collider2D*> met;
    for (const auto& h : ray.found)
      if (passes(*h.c, layer_mask) && std::find(inside.begin(), inside.end(), h.c) == inside.end()) met.push_back(h.c);
    // Ties keep the drawing order: sort by it first, then stably by distance.
    met = topmost_first(std::move(met));
    std::vector<RaycastHit2D> far;
    for (Collider2D* c : met) {
      const auto it = std::find_if(ray.found.begin(), ray.found.end(), [c](const auto& h) { return h.c == c; });
      // The fraction runs from 0 at the origin to 1 at `end`, so a fraction of 0.25 on a reach of
      // 10 gives a distance of 2.5.
      far.push_back(make_hit(*c, {it->p.x, it->p.y}, {it->n.x, it->n.y}, it->fraction * reach, it->fraction));
    }
    std::stable_sort(far.begin(), far.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    hits.insert(hits.end(), far.begin(), far.end());
  }
  return hits;
}

std::optional<RaycastHit2D> Physics2D::raycast(glm::vec2 origin, glm::vec2 direction, float length, int layer_mask) {
  auto hits = raycast_all(origin, direction, length, layer_mask);
  if (hits.empty()) return std::nullopt;
  // The topmost collider holding the origin if there is one, otherwise the nearest one met.
  return hits.front();
}

std::vector<Collider2D*> Physics2D::overlap_point(glm::vec2 point, int layer_mask) {
  if (!usable(point)) {
    log::errorf("Physics2D.overlap_point: the point must be finite and within {} world units; nothing found",
                limits::physics_coordinate);
    return {};
  }
  PhysicsWorld::get().sync();
  std::vector<Collider2D*> out;
  for (b2Fixture* f : fixtures_in(point, point))
    if (f->TestPoint(b2Vec2(point.x, point.y)))
      if (Collider2D* c = collider_of(f); passes(*c, layer_mask)) out.push_back(c);
  return topmost_first(std::move(out));
}

std::vector<Collider2D*> Physics2D::overlap_area(glm::vec2 a, glm::vec2 b, int layer_mask) {
  if (!usable(a) || !usable(b)) {
    log::errorf("Physics2D.overlap_area: the corners must be finite and within {} world units; nothing found",
                limits::physics_coordinate);
    return {};
  }
  PhysicsWorld::get().sync();
  // The corners may come in any order: (3, 1) and (1, 4) give lo (1, 1) and hi (3, 4), hence half
  // (1, 1.5) and mid (2, 2.5).
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  // The lower bound keeps the box from collapsing into a line or point when the corners share a
  // coordinate, since Box2D needs a polygon with some area.
  const glm::vec2 half = glm::max((hi - lo) * 0.5f, glm::vec2(1e-6f));
  const glm::vec2 mid = (lo + hi) * 0.5f;
  b2PolygonShape area;
  // The box is built directly in world coordinates, which is why its transform is the identity in
  // the distance test.
  area.SetAsBox(half.x, half.y, b2Vec2(mid.x, mid.y), 0.f);
  b2Transform identity;
  identity.SetIdentity();
  std::vector<Collider2D*> out;
  for (b2Fixture* f : fixtures_in(lo, hi)) {
    Collider2D* c = collider_of(f);
    if (!passes(*c, layer_mask)) continue;
    // Exact test on the shapes themselves, without Box2D's skin around polygons.
    b2DistanceInput in;
    in.proxyA.Set(&area, 0);
    in.proxyB.Set(f->GetShape(), 0);
    in.transformA = identity;
    in.transformB = f->GetBody()->GetTransform();
    in.useRadii = false;
    b2SimplexCache cache;
    // A count of 0 tells b2Distance that there is no earlier result to start from; the cache must
    // not be passed in uninitialised.
    cache.count = 0;
    b2DistanceOutput result;
    b2Distance(&result, &cache, &in);
    // Overlapping shapes have distance 0. The small margin absorbs rounding, so shapes that just
    // touch the area count as well.
    if (result.distance < 10.f * b2_epsilon) out.push_back(c);
  }
  return topmost_first(std::move(out));
}

}  // namespace engine
