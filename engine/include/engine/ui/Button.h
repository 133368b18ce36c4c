#pragma once
// A pressable element: clicks when a press that began on it is released over it. Its own
// graphic (or `target_graphic`) is the area that takes presses.

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Button : public Behaviour {
 public:
  bool interactable = true;
  Event<> on_click;             // persistent calls from the scene, then run-time listeners
  Ref<Graphic> target_graphic;  // tinted by the state below; default: the first graphic on this object
  Color normal_color = Color::white();
  Color pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable and active and enabled.
  bool is_interactable() const;
  // Runs on_click when interactable (what a completed press does).
  void click();

  static void reflect(TypeBuilder<Button>& t);
  void late_update() override;
  void on_disable() override;

 private:
  Graphic* shown_graphic() const;
};

}  // namespace engine::ui
