#pragma once
// The shared mechanics of a prop moved by the finger: at the press it keeps the offset between the
// prop and the pointer's world point, while dragged it stays at that offset, and it raises
// ActionDownEvent, ActionMoveEvent and ActionUpEvent. Subclasses say which point of the pointer
// counts and what happens to the cursor.

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace game {

class FingerDrag : public engine::Behaviour {
 public:
  glm::vec3 offset{0.f};  // prop minus pointer world point, taken at the press
  engine::Event<> ActionDownEvent;
  engine::Event<> ActionMoveEvent;
  engine::Event<> ActionUpEvent;

  void on_mouse_down() override;
  void on_mouse_drag() override;
  void on_mouse_up() override;

 protected:
  // `hides_cursor`: the cursor is hidden at the press (it is shown again at every release).
  explicit FingerDrag(bool hides_cursor) : hides_cursor_(hides_cursor) {}

  // The three events as scene fields of the subclass T.
  template <class T>
  static void reflect_events(engine::TypeBuilder<T>& t) {
    t.template field<engine::Event<>>("ActionDownEvent", &T::ActionDownEvent)
        .template field<engine::Event<>>("ActionMoveEvent", &T::ActionMoveEvent)
        .template field<engine::Event<>>("ActionUpEvent", &T::ActionUpEvent);
  }

  // The pointer's point in the world that the prop follows.
  virtual glm::vec3 pointer_world() const = 0;

  glm::vec3 screenPoint{0.f};  // depth 0

 private:
  bool hides_cursor_;
};

}  // namespace game
