#pragma once
// A door-like prop (a door, a cupboard or oven door, a bathroom door): its stored key, its two
// looks, the colliders it switches and the offsets between its placed (open) pose and its closed
// pose. The leaf's image starts with `open` unless the scene gives it a sprite. The room controller's operations forward to the prop that serves them (`operation`); the
// prop moves the object it is given, the pressed one.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class Door : public engine::Behaviour {
 public:
  std::string operation;   // the controller operation this prop serves ("Door1", "BathDoor23", ...)
  std::string key;         // stored setting: 1 when it opens, 0 when it closes; empty for none
  engine::Sprite open, close;
  std::vector<engine::Ref<engine::SceneObject>> colliders;  // solid while open, triggers while closed
  glm::vec2 offset{0.f};        // world units added to the position when it opens
  glm::vec2 scale_change{0.f};  // added to the local scale when it opens
  // The apply operation's own pair; both (0, 0): the same as the toggle's.
  glm::vec2 apply_offset{0.f}, apply_scale_change{0.f};
  // "left" or "right": that edge of the leaf and its sill (bottom edge) stay where they are in
  // both poses, so the pivot follows from the offsets and the leaf's size, and the leaf is placed
  // from `doorway`, where its hinge edge meets the sill (canvas units of the parent). Empty: the
  // pivot and position are the transform's own.
  std::string hinge;
  glm::vec2 doorway{0.f};
  float units_per_world = 108.f;  // canvas units of one world unit in the room's canvas
  // A clear child of the leaf that a child presses: it keeps its size on the screen in both poses
  // (its scale follows the leaf's back to the leaf's scale as placed), so a swung-open leaf and a
  // closed one are pressed over the same width. Empty: the children scale with the leaf.
  engine::Ref<engine::SceneObject> press_area;

  bool closed = false;  // the state: true while closed; every door starts open, as placed

  static void reflect(engine::TypeBuilder<Door>& t);
  void on_loaded() override;

  // Flips `closed` and moves `leaf` into its new pose (first call closes it), storing the key.
  void toggle(engine::SceneObject& leaf);
  // Brings `leaf` to the pose `closed` describes without flipping it; an open leaf shifts once more
  // by the apply pair. Nothing is stored.
  void apply(engine::SceneObject& leaf);

  // The door prop of the active scene that serves `operation`; throws when there is none.
  static Door& serving(std::string_view operation);

 private:
  void set_colliders_trigger(bool trigger);
  void keep_press_area();
  glm::vec3 placed_scale_{1.f};
};

}  // namespace game
