#pragma once
// A panel that holds the screen while it is open (active in the hierarchy, and its rect on the
// 1920x1080 frame or sliding in under a tween: a panel parked off the frame is closed): it draws in front of
// everything else in its canvas, and the event system gives it every press on the frame. A press
// on the panel's own elements reaches them as usual; any other press (on an element drawn above
// it, in another canvas, or on the world) is dropped and answers nothing. Panels opened one over
// another stack: the last opened is the top one and takes the presses and the back key.
//
// The back key, while a panel is open, goes to the top panel only: its `on_back` runs (empty: the
// key is kept and nothing happens, for a panel that must be answered). Other handlers of the back
// key ask took_back_key() and leave that press alone.

#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace engine::ui {

class Graphic;

class Modal : public Behaviour {
 public:
  Event<> on_back;  // what the back key does while this is the top panel

  // The panel opened last among those open now; nullptr when none is open.
  static Modal* top();
  static bool any_open() { return top() != nullptr; }
  // True in the frame in which the back key went to an open panel.
  static bool took_back_key();
  // Whether `o` is this panel's object or lies under it.
  bool holds(const SceneObject& o) const;
  // What stands for the panel in press tests of the code (its first active raycast-target
  // graphic, the backdrop or card); nullptr when it has none.
  Graphic* blocking_graphic() const;

  static void reflect(TypeBuilder<Modal>& t);
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  // Engine side: once a frame, before behaviours update; gives a released back key to the top panel.
  static void process_back_key();
  static void reset();
};

}  // namespace engine::ui
