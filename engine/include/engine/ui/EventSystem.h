#pragma once
// Turns the primary pointer into presses, clicks and drags on user-interface elements.
//
// A press hits the topmost raycast-target graphic under the pointer (canvas order, then painter's
// order: the last drawn wins). Behaviours on that element and its ancestors up to the canvas get
// on_pointer_down, and on_pointer_up when the press ends. The nearest Button above the element
// becomes the current selection and clicks if the release is over the same button; the nearest
// ScrollRect takes the press over as a drag once the pointer has moved drag_threshold() pixels,
// which cancels the click. Presses on world objects go to the pointer receivers first (see
// PointerReceiver.h): a press that a receiver takes on its first frame is the world's, and the
// scroll view under it does not take it. A press that reaches no Button or ScrollRect also goes to
// the world (Input's world pointer handler), as do presses over no element at all. While a Modal
// panel is open, a press outside it reaches nothing at all (see Modal.h).

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Behaviour;
class SceneObject;
}

namespace engine::ui {

class Graphic;

class EventSystem {
 public:
  // The object of the last pressed interactable button (the "pressed object" that operations
  // bound to buttons act on); nullptr after a press elsewhere.
  static SceneObject* current_selected();
  static void set_selected(SceneObject* object);
  // The button object being pressed with the pointer over it now (for pressed looks); nullptr when none.
  static SceneObject* pressed_object();
  // The topmost raycast-target graphic at a screen point; nullptr when none. While a Modal panel is
  // open, a point outside it gives the panel's blocking graphic: the panel covers everything.
  static Graphic* raycast(glm::vec2 screen);
  // Whether the primary pointer is over a raycast-target graphic.
  static bool is_pointer_over_ui();
  // Screen pixels a press must move before it becomes a drag (default 10).
  static float drag_threshold();
  static void set_drag_threshold(float pixels);

  // What lies under a world point, first to last, as the world's objects (the physics module
  // registers it); receivers choose their press target from it. Empty: receivers hear nothing.
  using WorldHits = std::function<std::vector<SceneObject*>(glm::vec2 world_point)>;
  static void set_world_hits(WorldHits hits);
  // Adds or removes a pointer receiver; `receiver` must also be a PointerReceiver (otherwise it is
  // refused with a warning). Receivers are asked in the order they were added; a disabled one or
  // one whose object is gone is passed over. Kept across reset().
  static void add_receiver(Behaviour& receiver);
  static void remove_receiver(Behaviour& receiver);

  // Engine side: once a frame, after input events were applied (the back key first, see Modal.h).
  static void process();
  static void reset();
};

}  // namespace engine::ui
