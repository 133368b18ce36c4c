#pragma once
// A stamp-like tool: it jumps to each press and leaves a copy of `mask` (beside the template, shown)
// when the press lands strictly inside the object "rct1".
// Scenes name it "Drag2".

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class MarkingTool : public engine::Behaviour {
 public:
  glm::vec3 offset{0.f};
  engine::Event<> ActionDownEvent;
  engine::Event<> ActionMoveEvent;
  engine::Event<> ActionUpEvent;
  engine::Ref<engine::SceneObject> mask;  // template of the mark

  static void reflect(engine::TypeBuilder<MarkingTool>& t);
  void start() override;
  void on_mouse_down() override;
  void on_mouse_up() override;
  // Takes the offset from the pointer (bound in the scene).
  void OnMouseDowns();

 private:
  glm::vec3 pointer_world() const;
  void leave_mark();
  glm::vec3 screenPoint{0.f};  // depth 0
};

}  // namespace game
