#pragma once
// The eating area of the eating scene: a press hands the pressed world point to the scene's
// FinalScene, which leaves a bite mark when the point lies in its bite rectangle.

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class FinalScene;

class EatScript : public engine::Behaviour {
 public:
  engine::Event<> ActionDownEvent;
  engine::Event<> ActionMoveEvent;  // never raised
  engine::Event<> ActionUpEvent;    // never raised
  engine::Ref<FinalScene> fsScript;

  static void reflect(engine::TypeBuilder<EatScript>& t);
  void on_mouse_down() override;
  void on_mouse_up() override;

  void add_ActionDownEvent(std::function<void()> f) { ActionDownEvent.add_listener(std::move(f)); }
  void remove_ActionDownEvent() { ActionDownEvent.remove_all_listeners(); }
};

}  // namespace game
