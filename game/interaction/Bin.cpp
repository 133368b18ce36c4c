#include "game/interaction/Bin.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/interaction/DragAndDrop.h"
#include "game/panel/hearts.h"

namespace game {

namespace {

// The part of a moving thing (a character's mouth zone) is not the thing: the bin takes whole
// things only, the object that owns the body.
bool a_part_of_something(const engine::Collider2D& c) {
  const engine::Rigidbody2D* body = c.attached_rigidbody();
  return body && &body->object() != &c.object();
}

}  // namespace

void Bin::on_trigger_enter_2d(engine::Collider2D& other) {
  if (a_part_of_something(other)) return;
  engine::SceneObject& o = other.object();
  if (o.compare_tag("character")) {
    take_back(o);
    return;
  }
  engine::destroy(&o);
  if (auto* sound = object().get_component<engine::AudioSource>()) sound->play();
}

// A character carried over the bin is still in the child's hand; it goes back once let go here.
void Bin::on_trigger_stay_2d(engine::Collider2D& other) {
  if (a_part_of_something(other)) return;
  engine::SceneObject& o = other.object();
  if (o.compare_tag("character")) take_back(o);
}

void Bin::take_back(engine::SceneObject& character) {
  const DragAndDrop* drag = DragAndDrop::Instance();
  if (drag && drag->draggingItem && drag->draggedObject.get() == &character) return;
  hearts* panel = hearts::Instance();
  if (panel && panel->in_a_list(character)) return;
  // One that never sat in a list (a room's own character) simply stays in the room.
  if (panel) panel->send_home(character, true);
}

}  // namespace game
