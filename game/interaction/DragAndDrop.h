#pragma once
// The room's drag-and-drop controller: the primary pointer picks up whatever character or prop
// lies under it, carries it at the offset where it was grabbed and drops it back to the physics.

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

  static engine::Ref<DragAndDrop> _instance;
  static DragAndDrop* Instance() { return _instance.get(); }

  static void reflect(engine::TypeBuilder<DragAndDrop>& t);
  void start() override;
  void update() override;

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
};

}  // namespace game
