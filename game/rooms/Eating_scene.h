#pragma once
// A food item in the eating scene that the player bites by pressing it: each press leaves a bite
// mark where the finger is, and the item never leaves its place.

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

class Eating_scene : public engine::Behaviour {
 public:
  // The pressed item's position, put back on release (class-wide: the last pressed item's).
  static engine::PerRuntime<glm::vec2> setPosOnUP;
  engine::Event<> ActionDownEvent;
  engine::Event<> ActionMoveEvent;
  engine::Event<> ActionUpEvent;

  static void reflect(engine::TypeBuilder<Eating_scene>& t);
  void on_mouse_down() override;
  void on_mouse_drag() override;
  void on_mouse_up() override;

  void add_ActionDownEvent(std::function<void()> f) { ActionDownEvent.add_listener(std::move(f)); }
  void remove_ActionDownEvent() { ActionDownEvent.remove_all_listeners(); }
  void add_ActionMoveEvent(std::function<void()> f) { ActionMoveEvent.add_listener(std::move(f)); }
  void remove_ActionMoveEvent() { ActionMoveEvent.remove_all_listeners(); }
  void add_ActionUpEvent(std::function<void()> f) { ActionUpEvent.add_listener(std::move(f)); }
  void remove_ActionUpEvent() { ActionUpEvent.remove_all_listeners(); }
};

}  // namespace game
