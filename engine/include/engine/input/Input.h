#pragma once
// Pointer, touch, key and application events. SDL events and injected events (scripts, tests)
// enter one queue; the engine applies it once a frame in the input phase, and every query below
// answers for the current frame. Positions are logical screen pixels (1920 x 1080, origin bottom
// left, y up).
//
// The primary pointer is mouse button 0 or the first finger down; get_mouse_button*(0) reports it
// whichever device drives it. A press and its release are never applied in the same frame: the
// release waits for the next frame, so code that polls sees every press.

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, canceled };
enum class PointerSource { mouse, touch };
// What the world (objects with colliders) is told about a press that no UI element took.
enum class PointerPhase { down, drag, up };

struct Touch {
  int finger_id = 0;            // small number, stable while the finger is down
  glm::vec2 position{0, 0};     // logical pixels, y up
  glm::vec2 delta_position{0, 0};  // moved since the previous frame
  TouchPhase phase = TouchPhase::began;
};

struct InputEvent {
  enum class Type { pointer_down, pointer_move, pointer_up, pointer_cancel, key_down, key_up, focus, pause, quit };
  Type type = Type::pointer_move;
  PointerSource source = PointerSource::touch;
  long long id = 0;           // mouse button (0 left, 1 right, 2 middle) or the device's finger id
  glm::vec2 position{0, 0};   // logical pixels, y up
  std::string key;            // key name, lower case ("escape", "space", "a")
  bool on = false;            // focus gained / application paused

  static InputEvent pointer(Type type, PointerSource source, long long id, glm::vec2 position);
  static InputEvent key_event(bool down, std::string name);
  static InputEvent focus(bool gained);
  static InputEvent pause(bool paused);
  static InputEvent quit();
};

class Input {
 public:
  // Primary pointer (button 0) or the real mouse's right (1) and middle (2) buttons.
  static bool get_mouse_button_down(int button);  // went down this frame
  static bool get_mouse_button(int button);       // is down
  static bool get_mouse_button_up(int button);    // went up this frame
  // Where the primary pointer is (or the mouse hovers), logical pixels, y up.
  static glm::vec2 mouse_position();

  static int touch_count();
  // Touch `index` of this frame (0 .. touch_count() - 1); throws std::out_of_range otherwise.
  static Touch get_touch(int index);
  // Off: only the first finger is tracked; later fingers are ignored until it lifts. On by default.
  static bool multi_touch_enabled();
  static void set_multi_touch_enabled(bool on);
  // On (default): the mouse's left button also appears as a touch while no finger is down, so
  // touch-driven props work with a mouse.
  static bool mouse_simulates_touch();
  static void set_mouse_simulates_touch(bool on);

  // Keys by name, lower case: "escape" (also the Android back key), "space", "return", "a".
  static bool get_key_down(std::string_view name);
  static bool get_key(std::string_view name);
  static bool get_key_up(std::string_view name);

  static bool cursor_visible();
  // Shows or hides the system cursor (takes effect once a window exists).
  static void set_cursor_visible(bool on);
  static bool has_focus();
  // A window close or quit event has arrived.
  static bool quit_requested();

  // Adds an event to the queue that SDL events use; it is applied in the next input phase.
  static void inject(const InputEvent& event);
  // Engine side, once a frame: applies queued events (focus and pause reach every active behaviour).
  static void process_events();
  // Forgets all state and queued events (engine start and stop, tests).
  static void reset();

  // Receives presses that no UI element took, as world points (the physics module registers it).
  using WorldPointerHandler = std::function<void(PointerPhase, glm::vec2 world_point)>;
  static void set_world_pointer_handler(WorldPointerHandler handler);
  static const WorldPointerHandler& world_pointer_handler();
};

}  // namespace engine
