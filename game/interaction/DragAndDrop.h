#pragma once
// The room's drag-and-drop controller: the primary pointer picks up whatever character or prop
// lies under it, carries it at the offset where it was grabbed and drops it back to the physics.
// Only draggable items are taken (an object with its own moving body, box collider and image);
// walls, door frames and trigger zones are looked through. Nothing is taken from under a panel
// drawn in front of it. The carried item draws in front of the whole room, and every draggable
// item of the room is kept inside the rect of `room_bounds`.

#include <glm/vec2.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class DragAndDrop : public engine::Behaviour {
 public:
  bool draggingItem = false;
  engine::Ref<engine::SceneObject> draggedObject;
  glm::vec2 touchOffset{200.f, 200.f};  // item minus pointer (world units), fixed while carrying
  engine::Ref<engine::SceneObject> ItemParent;  // every picked-up item moves under it
  engine::Ref<engine::SceneObject> temp;        // the last picked-up item's previous parent
  engine::Ref<engine::AudioSource> dropSound;
  engine::Ref<engine::AudioSource> bucketSound;
  engine::Ref<engine::ui::ScrollRect> CurrentScroll;  // blocked while carrying
  engine::Sprite brush;
  engine::Sprite DustBrush;
  // The room's rect (its scrolling content): every draggable item inside it is kept within it.
  engine::Ref<engine::SceneObject> room_bounds;

  static engine::Ref<DragAndDrop> _instance;
  static DragAndDrop* Instance() { return _instance.get(); }

  // Sorting order the carried item draws at: above the room's canvas, below the notifications.
  static constexpr int carried_sorting_order = 30;

  static void reflect(engine::TypeBuilder<DragAndDrop>& t);
  void start() override;
  void update() override;
  void late_update() override;

  // Whether `o` can be carried: its own non-static Rigidbody2D, a BoxCollider2D and an image.
  static bool is_draggable(const engine::SceneObject& o);

  // The pointer as a world point (main camera).
  glm::vec2 CurrentTouchPosition() const;
  // Whether the primary pointer is down.
  bool HasInput() const;
  // One frame of carrying, or one attempt to pick up.
  void DragOrPickUp();
  // Releases the carried item.
  void DropItem();

 private:
  void carry(glm::vec2 p);
  void pick_up(glm::vec2 p);
  void lift_drawing(engine::SceneObject& item);
  void restore_drawing();
  void keep_in_room();

  engine::Ref<engine::SceneObject> lifted_;  // the item drawn at carried_sorting_order
  bool lifted_override_ = false;
  int lifted_order_ = 0;
};

}  // namespace game
