#pragma once
// A behaviour that takes presses on world objects from the event system (a room's drag
// controller). The event system decides which object a press reaches; a receiver only says which
// of the objects under the pointer it would take, and then hears that press to its end.
//
// A press that no open panel blocks and no button takes is offered to the receivers on its first
// frame and on every later frame until one takes it, so a press that starts on empty space and
// slides onto an object reaches that object there. An object that a user-interface element drawn
// in front of it covers at the pointer is never offered. A scroll view under a press that a
// receiver takes at its first frame does not scroll; one already scrolling stops where it is. A
// button the object is or lies in keeps the press as well and clicks on a release over it (a prop
// that is both pressed and carried). Only the primary pointer is routed. Positions are logical
// screen pixels.

#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  // Which of the objects under the pointer (first to last as the world reports them; entries may
  // be nullptr) this receiver takes the press on, or nullptr for none.
  virtual SceneObject* choose_press_target(const std::vector<SceneObject*>& under_pointer) = 0;
  // The press reached `target` (one that choose_press_target gave) at `screen`.
  virtual void on_press_taken(SceneObject& target, glm::vec2 screen) = 0;
  // Every later frame of the press it took while the pointer is held.
  virtual void on_press_held(glm::vec2 screen) = 0;
  // The press it took was released (not called when the receiver was disabled meanwhile).
  virtual void on_press_ended(glm::vec2 screen) = 0;
};

}  // namespace engine::ui
