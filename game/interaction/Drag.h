#pragma once
// A prop that follows the finger freely, at the offset where it was pressed; the cursor hides while it is held.

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace game {

class Drag : public engine::Behaviour {
 public:
  glm::vec3 offset{0.f};  // prop minus pointer world point, taken at the press
  engine::Event<> ActionDownEvent;
  engine::Event<> ActionMoveEvent;
  engine::Event<> ActionUpEvent;

  static void reflect(engine::TypeBuilder<Drag>& t);
  void on_mouse_down() override;
  void on_mouse_drag() override;
  void on_mouse_up() override;

 private:
  glm::vec3 pointer_world() const;
  glm::vec3 screenPoint{0.f};  // depth 0
};

}  // namespace game
