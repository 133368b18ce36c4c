#pragma once
// The room's drag-and-drop controller: the primary pointer picks up whatever character or prop
// lies under it, carries it at the offset where it was grabbed and drops it back to the physics.
// Only draggable items are taken (an object with its own moving body, box collider and image);
// walls, door frames and trigger zones are looked through. Nothing is taken from under a panel
// drawn in front of it. The carried item draws in front of the whole room, and every draggable
// item of the room is kept inside the rect of `room_bounds`; the carried one, with its whole
// collider (its press area), inside the visible frame as well. A dropped item always falls, even
// after a press too short to carry it. A character that never left its list's backdrop and is
// let go with the finger on that open list goes back to its spot there; any other dropped
// character takes its standing pose once it comes to rest, unless a seat or standing spot has
// posed it. A dropped item that comes to rest under a button of the frame drawn in front of it
// (the panel's toggle in a corner) slides sideways until its press area is clear of that button.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/ScrollRect.h"

namespace game {

// Presses come from the event system (a pointer receiver): it decides which object a press reaches.
class DragAndDrop : public engine::Behaviour, public engine::ui::PointerReceiver {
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

  static engine::PerRuntime<engine::Ref<DragAndDrop>> _instance;
  static DragAndDrop* Instance() { return _instance->get(); }

  // Sorting order the carried item draws at: above the room's canvas, below the notifications.
  static constexpr int carried_sorting_order = 30;

  static void reflect(engine::TypeBuilder<DragAndDrop>& t);
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;
  void late_update() override;

  // Whether `o` can be carried: its own non-static Rigidbody2D, a BoxCollider2D and an image.
  static bool is_draggable(const engine::SceneObject& o);

  // The pointer of the press this controller holds (or its last one) as a world point (main camera).
  glm::vec2 CurrentTouchPosition() const;
  // Whether a press this controller took is held.
  bool HasInput() const;
  // One frame of carrying, or one attempt to pick up.
  void DragOrPickUp();
  // Releases the carried item.
  void DropItem();

  // A press is offered on the first surface or draggable item under it; colliders that only block
  // or are pressed (door frames, a character's mouth zone) are looked through, never carried.
  engine::SceneObject* choose_press_target(const std::vector<engine::SceneObject*>& under_pointer) override;
  void on_press_taken(engine::SceneObject& target, glm::vec2 screen) override;
  void on_press_held(glm::vec2 screen) override;
  void on_press_ended(glm::vec2 screen) override;

 private:
  void carry(glm::vec2 p);
  void pick_up(glm::vec2 p);
  void lift_drawing(engine::SceneObject& item);
  void restore_drawing();
  void keep_in_room();
  void settle();
  void come_to_rest(engine::SceneObject& item);
  void clear_buttons(engine::SceneObject& item);

  struct Settling {
    engine::Ref<engine::SceneObject> item;
    float still_seconds = 0.f;
  };
  std::vector<Settling> settling_;          // dropped items not yet at rest
  engine::Ref<engine::SceneObject> dropped_;  // let go this frame: still kept inside the frame
  bool carried_ = false;                      // a carry step ran since the last pick-up

  bool pressed_ = false;                        // a press the event system gave is held
  glm::vec2 press_screen_{0.f, 0.f};            // its pointer, screen pixels
  engine::Ref<engine::SceneObject> press_target_;  // what it reached, until picked up

  engine::Ref<engine::SceneObject> lifted_;  // the item drawn at carried_sorting_order
  bool lifted_override_ = false;
  int lifted_order_ = 0;
};

}  // namespace game
