#pragma once
// The 2D physics world: one Box2D world in world units with gravity (0, -9.81), stepped at 50 Hz
// by the engine's fixed-step hook. Each step matches bodies and colliders to their transforms,
// simulates, writes dynamic bodies back to their transforms and then delivers the contact events
// gathered during the step, in a fixed order (by collider creation, first collider's object first).
// Queries first bring the physics up to date with every transform change.

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<SceneObject> object;        // the collider's object
  Ref<Rigidbody2D> rigidbody;     // the body the collider moves with; empty for a static collider
  glm::vec2 point{0.f};           // world units
  glm::vec2 normal{0.f};          // surface normal at the hit (against the ray inside a collider)
  float distance = 0;             // from the origin, world units (0 for colliders holding the origin)
  float fraction = 0;             // distance / length
};

// "a is drawn above b".
using DrawOrder = std::function<bool(const SceneObject& a, const SceneObject& b)>;

class Physics2D {
 public:
  static constexpr int all_layers = -1;
  // Every layer but "Ignore Raycast" (layer 2 unless the project names another).
  static int default_raycast_layers();

  // Registers the physics fixed-step hook with the world once (later calls do nothing).
  static void install();
  // One step of `seconds`: sync, simulate, write back, contact events. The hook calls it every
  // 0.02 s of game time; tools and benchmarks may call it directly (not from a contact handler).
  static void simulate(float seconds);
  // Brings bodies and colliders up to date with every transform and setting change now.
  static void sync_transforms();

  // World units per second squared.
  static glm::vec2 gravity();
  static void set_gravity(glm::vec2 g);

  // Whether colliders on layers a and b (0-31) touch and report contacts. Everything collides by default.
  static void set_layer_collision(int a, int b, bool collide);
  static bool layers_collide(int a, int b);

  // Every collider the ray meets within `length` world units, nearest first (ties: topmost first).
  // Triggers are included; colliders holding the origin are hits at distance 0. A zero direction
  // or length finds only the colliders holding the origin.
  static std::vector<RaycastHit2D> raycast_all(glm::vec2 origin, glm::vec2 direction,
                                               float length = std::numeric_limits<float>::infinity(),
                                               int layer_mask = default_raycast_layers());
  // The nearest hit, if any.
  static std::optional<RaycastHit2D> raycast(glm::vec2 origin, glm::vec2 direction,
                                             float length = std::numeric_limits<float>::infinity(),
                                             int layer_mask = default_raycast_layers());
  // Colliders containing the world point, topmost (drawing order) first. Pointers are valid until
  // the next destruction; hold a Ref to keep one.
  static std::vector<Collider2D*> overlap_point(glm::vec2 point, int layer_mask = default_raycast_layers());
  // Colliders overlapping the axis-aligned rectangle with corners a and b, topmost first.
  static std::vector<Collider2D*> overlap_area(glm::vec2 a, glm::vec2 b, int layer_mask = default_raycast_layers());

  // Drawing order of world objects for pointer presses and query ties; an empty function restores
  // the default (later in hierarchy order is on top). It must be a strict order.
  static void set_draw_order(DrawOrder above);
  static bool drawn_above(const SceneObject& a, const SceneObject& b);

  // Pointer on objects' own colliders (the input layer calls these with world points): a press
  // finds the topmost collider under the point (not on "Ignore Raycast") and sends on_mouse_down to
  // its object's behaviours; pointer_drag, called once a frame while held, sends on_mouse_drag and
  // the release on_mouse_up, both to the pressed object wherever the pointer is by then.
  static void pointer_down(glm::vec2 world_point);
  static void pointer_drag(glm::vec2 world_point);
  static void pointer_up(glm::vec2 world_point);
  // The object pressed and not yet released, or nullptr.
  static SceneObject* pressed_object();
  // Where the pointer was at its last down, drag or up (world units).
  static glm::vec2 pointer_position();

  // Number of Box2D bodies in the world (diagnostics and tests).
  static int body_count();
};

}  // namespace engine
