#pragma once
// A prop that slides sideways only: the finger's height never moves it.

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace game {

class Drag1 : public engine::Behaviour {
 public:
  glm::vec3 offset{0.f};  // prop minus pointer world point, taken at the press
  engine::Event<> ActionDownEvent;
  engine::Event<> ActionMoveEvent;
  engine::Event<> ActionUpEvent;

  static void reflect(engine::TypeBuilder<Drag1>& t);
  void start() override;
  void on_mouse_down() override;
  void on_mouse_drag() override;
  void on_mouse_up() override;

 private:
  glm::vec3 pointer_world() const;
  glm::vec3 screenPoint{0.f};  // depth 0, and the screen height taken for every point
};

}  // namespace game
