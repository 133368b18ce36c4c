/*
 * Turns queued input events into per-frame state that code can poll: one primary pointer, a list
 * of touches, extra mouse buttons, keys, focus and quit. Injecting an event only queues it. Once a
 * frame, process_events() clears the one-frame flags, asks controls_of() what each event would
 * change, drops events of ignored fingers, hands the rest to apply(), and works out touch movement
 * last. A press can feed both the touch list and the primary pointer, so mouse and finger look
 * alike to callers. Everything shares one State per runtime, and its answers hold until the next
 * process_events().
 */
#include "engine/input/Input.h"

// Queue rules: events are applied in arrival order until one would undo a change already made
// this frame to the same control (a release after a press, a press after a release); that event
// and everything after it wait for the next frame.

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

#include <SDL.h>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/core/WorldAccess.h"

namespace engine {
namespace {

constexpr long long mouse_touch_device = LLONG_MIN;  // the touch the mouse simulates
constexpr float frame_width = 1920.f, frame_height = 1080.f;  // the logical frame; outside it are letterbox bars

// `device` is the id that events carry, while touch.finger_id is the small number shown to
// callers. `previous` is the position at the start of the frame, from which the movement is
// measured.
struct TouchSlot {
  Touch touch;
  long long device = 0;
  glm::vec2 previous{0, 0};
};

// The "down" members last as long as the control is held; "pressed" and "released" last one frame.
// Entry 0 of the button arrays stays false, because mouse button 0 is the primary pointer.
struct State {
  std::deque<InputEvent> queue;
  bool primary_down = false, primary_pressed = false, primary_released = false;
  bool primary_is_touch = false;
  long long primary_device = 0;
  bool button_down[3] = {}, button_pressed[3] = {}, button_released[3] = {};
  glm::vec2 mouse_position{0, 0};
  std::vector<TouchSlot> touches;
  // Fingers whose press was refused, by a letterbox bar or because multi-touch is off. Their moves
  // are dropped until they lift.
  std::set<long long> ignored_fingers;
  bool mouse_ignored = false;  // the left button went down in a letterbox bar; ignored until it is up
  std::set<std::string, std::less<>> keys_down, keys_pressed, keys_released;
  // Holds names such as "primary", "touch:7" or "button:1". controls_of() and the code that
  // applies events must spell them identically, or the same-frame rule stops matching.
  std::set<std::string> changed;  // controls that changed state this frame
  bool multi_touch = true, mouse_touch = true, cursor = true, focus = true, quit = false;
  Input::WorldPointerHandler world;
};

constinit PerRuntime<State> state_value;

State& state() {
  return *state_value;
}

std::string touch_control(long long device) { return "touch:" + std::to_string(device); }

// Skips touches that ended this frame although they are still listed. The result points into the
// vector, so it must not be kept across a push_back.
TouchSlot* live_touch(long long device) {
  for (TouchSlot& t : state().touches)
    if (t.device == device && t.touch.phase != TouchPhase::ended && t.touch.phase != TouchPhase::canceled) return &t;
  return nullptr;
}

bool any_live_touch(bool real_only) {
  for (const TouchSlot& t : state().touches)
    if (t.touch.phase != TouchPhase::ended && t.touch.phase != TouchPhase::canceled &&
        (!real_only || t.device != mouse_touch_device))
      return true;
  return false;
}

// Gives the lowest number not in the list, where touches that ended this frame still count. With 0
// and 1 listed and 1 just lifted, a new finger gets 2 in this frame but 1 in the next.
int free_finger_id() {
  const std::vector<TouchSlot>& touches = state().touches;
  for (int id = 0;; ++id) {
    const bool used = std::any_of(touches.begin(), touches.end(),
                                  [id](const TouchSlot& t) { return t.touch.finger_id == id; });
    if (!used) return id;
  }
}

// The controls an event would change, for the same-frame rule.
std::vector<std::string> controls_of(const InputEvent& e) {
  // Reads the current state, so the answer is only right just before the event is applied. If
  // finger 7 goes down and up within one frame, the press marks "touch:7" and "primary"; the
  // release names the same two and therefore waits, so callers see the press for a whole frame.
  State& s = state();
  using T = InputEvent::Type;
  std::vector<std::string> out;
  const bool mouse = e.source == PointerSource::mouse;
  switch (e.type) {
    case T::pointer_down:
      if (mouse && e.id != 0) {
        out.push_back("button:" + std::to_string(e.id));
        break;
      }
      if (!mouse) out.push_back(touch_control(e.id));
      if (mouse && s.mouse_touch) out.push_back(touch_control(mouse_touch_device));
      // A press while the primary pointer is already held leaves it alone, so it does not count as
      // a change to it.
      if (!s.primary_down) out.push_back("primary");
      break;
    case T::pointer_up:
    case T::pointer_cancel:
      if (mouse && e.id != 0) {
        out.push_back("button:" + std::to_string(e.id));
        break;
      }
      out.push_back(touch_control(mouse ? mouse_touch_device : e.id));
      // Only the pointer that pressed the primary can release it: the mouse for a mouse press, the
      // same finger for a touch.
      if (s.primary_down && s.primary_is_touch == !mouse && (mouse || s.primary_device == e.id)) out.push_back("primary");
      break;
    case T::pointer_move:
      // A finger that lifted this frame cannot move again before the next one.
      if (!mouse && !live_touch(e.id) && s.changed.count(touch_control(e.id))) out.push_back(touch_control(e.id));
      break;
    case T::key_down:
    case T::key_up: out.push_back("key:" + e.key); break;
    case T::focus:
      // Losing focus releases what is held, so it must wait if one of these controls already
      // changed this frame. Gaining focus releases nothing.
      if (!e.on) {
        if (s.primary_down) out.push_back("primary");
        for (const TouchSlot& t : s.touches) out.push_back(touch_control(t.device));
        for (const auto& k : s.keys_down) out.push_back("key:" + k);
      }
      break;
    default: break;
  }
  return out;
}

// The first pointer to press owns the primary until it lifts; a second finger does not take it
// over.
void press_primary(bool touch, long long device, glm::vec2 p) {
  State& s = state();
  if (s.primary_down) return;
  s.primary_down = s.primary_pressed = true;
  s.primary_is_touch = touch;
  s.primary_device = device;
  s.mouse_position = p;
  s.changed.insert("primary");
}

// `move` is false when the release has no position of its own, as on lost focus; the last known
// position then stays.
void release_primary(glm::vec2 p, bool move) {
  State& s = state();
  if (!s.primary_down) return;
  s.primary_down = false;
  s.primary_released = true;
  if (move) s.mouse_position = p;
  s.changed.insert("primary");
}

void begin_touch(long long device, glm::vec2 p) {
  State& s = state();
  if (live_touch(device)) return;
  // With multi-touch off, a second finger is remembered as ignored, so it does not become a touch
  // halfway through when the first one lifts.
  if (!s.multi_touch && any_live_touch(false)) {
    s.ignored_fingers.insert(device);
    return;
  }
  TouchSlot slot;
  slot.device = device;
  slot.touch.finger_id = free_finger_id();
  slot.touch.position = slot.previous = p;
  slot.touch.phase = TouchPhase::began;
  s.touches.push_back(slot);
  s.changed.insert(touch_control(device));
}

void move_touch(long long device, glm::vec2 p) {
  if (TouchSlot* t = live_touch(device)) t->touch.position = p;
}

// The slot stays in the list with its final phase, so callers can see the end for one frame; the
// next process_events() removes it.
void end_touch(long long device, glm::vec2 p, TouchPhase how, bool move) {
  State& s = state();
  if (TouchSlot* t = live_touch(device)) {
    if (move) t->touch.position = p;
    t->touch.phase = how;
    s.changed.insert(touch_control(device));
  }
}

template <class F>
void for_each_active_behaviour(const char* hook, F&& f) {
  // The behaviours are collected as Refs before any hook runs, since a hook may destroy or disable
  // others; each is checked again just before its call.
  std::vector<Ref<Behaviour>> list;
  World::get().for_each_active([&](SceneObject* o) {
    for (const auto& c : o->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->is_active_and_enabled()) list.emplace_back(b);
    return true;
  });
  for (auto& ref : list)
    if (Behaviour* b = ref.get(); b && b->is_active_and_enabled()) WorldAccess::call(*b, hook, [&] { f(*b); });
}

// Ends held input without waiting for release events: touches become canceled, while the primary
// pointer, buttons and keys report a release.
void lose_focus() {
  State& s = state();
  for (TouchSlot& t : s.touches)
    if (t.touch.phase != TouchPhase::ended && t.touch.phase != TouchPhase::canceled) {
      t.touch.phase = TouchPhase::canceled;
      s.changed.insert(touch_control(t.device));
    }
  s.ignored_fingers.clear();
  s.mouse_ignored = false;
  release_primary({}, false);
  for (int b = 1; b < 3; ++b)
    if (s.button_down[b]) {
      s.button_down[b] = false;
      s.button_released[b] = true;
    }
  // Must come before keys_down is cleared, or the held keys would never be reported as released.
  for (const auto& k : s.keys_down) s.keys_released.insert(k);
  s.keys_down.clear();
}

bool inside_frame(glm::vec2 p) { return p.x >= 0.f && p.y >= 0.f && p.x <= frame_width && p.y <= frame_height; }
glm::vec2 clamp_to_frame(glm::vec2 p) { return glm::clamp(p, glm::vec2(0.f), glm::vec2(frame_width, frame_height)); }

// Presses that start in the letterbox bars reach nothing (the finger or button is ignored until it
// lifts); a press that slides into a bar stays on the frame's edge.
bool letterbox_filter(InputEvent& e) {
  State& s = state();
  using T = InputEvent::Type;
  const bool mouse = e.source == PointerSource::mouse;
  // Buttons other than the left one pass unfiltered, wherever the pointer is.
  if (mouse && e.id != 0) return true;
  if (mouse && s.mouse_ignored) {
    // The release that ends the ignored press is swallowed too, since its press was never applied.
    if (e.type == T::pointer_up || e.type == T::pointer_cancel) s.mouse_ignored = false;
    return false;
  }
  if (e.type == T::pointer_down && !inside_frame(e.position)) {
    if (mouse) s.mouse_ignored = true;
    else s.ignored_fingers.insert(e.id);
    return false;
  }
  // A finger dragged to x = -30 is reported at x = 0, and one at y = 1100 at y = 1080.
  e.position = clamp_to_frame(e.position);
  return true;
}

// Takes its own copy because letterbox_filter() may move the position onto the frame.
void apply(InputEvent e) {
  State& s = state();
  using T = InputEvent::Type;
  const bool mouse = e.source == PointerSource::mouse;
  if ((e.type == T::pointer_down || e.type == T::pointer_move || e.type == T::pointer_up || e.type == T::pointer_cancel) &&
      !letterbox_filter(e))
    return;
  if (mouse && e.id != 0 && (e.type == T::pointer_down || e.type == T::pointer_up || e.type == T::pointer_cancel)) {
    if (e.id < 0 || e.id > 2) return;
    const auto b = static_cast<std::size_t>(e.id);
    const bool down = e.type == T::pointer_down;
    // A repeated press or release of a button in that state already raises no second flag.
    if (s.button_down[b] == down) return;
    s.button_down[b] = down;
    (down ? s.button_pressed : s.button_released)[b] = true;
    s.changed.insert("button:" + std::to_string(e.id));
    return;
  }
  switch (e.type) {
    case T::pointer_down:
      if (mouse) {
        // The mouse simulates a touch only while no real finger is down, though it may still press
        // the primary pointer.
        if (s.mouse_touch && !any_live_touch(true)) begin_touch(mouse_touch_device, e.position);
        press_primary(false, 0, e.position);
      } else {
        begin_touch(e.id, e.position);
        // begin_touch() can refuse the finger; a refused one must not press the primary either.
        if (live_touch(e.id)) press_primary(true, e.id, e.position);
      }
      break;
    case T::pointer_move:
      if (mouse) {
        // While a finger owns the primary pointer, mouse movement does not disturb its position.
        if (!s.primary_down || !s.primary_is_touch) s.mouse_position = e.position;
        move_touch(mouse_touch_device, e.position);
      } else {
        move_touch(e.id, e.position);
        if (s.primary_down && s.primary_is_touch && s.primary_device == e.id) s.mouse_position = e.position;
      }
      break;
    case T::pointer_up:
    case T::pointer_cancel: {
      const TouchPhase how = e.type == T::pointer_up ? TouchPhase::ended : TouchPhase::canceled;
      if (mouse) {
        end_touch(mouse_touch_device, e.position, how, true);
        if (s.primary_down && !s.primary_is_touch) release_primary(e.position, true);
      } else {
        s.ignored_fingers.erase(e.id);
        end_touch(e.id, e.position, how, true);
        if (s.primary_down && s.primary_is_touch && s.primary_device == e.id) release_primary(e.position, true);
      }
      break;
    }
    case T::key_down:
      // insert() fails for a key already held, so key repeat does not report a new press.
      if (s.keys_down.insert(e.key).second) {
        s.keys_pressed.insert(e.key);
        s.changed.insert("key:" + e.key);
      }
      break;
    case T::key_up:
      if (s.keys_down.erase(e.key)) {
        s.keys_released.insert(e.key);
        s.changed.insert("key:" + e.key);
      }
      break;
    case T::focus:
      if (s.focus == e.on) break;  // repeated notices change nothing
      s.focus = e.on;
      // Runs before the hooks, so behaviours told of the loss already see the input released.
      if (!e.on) lose_focus();
      for_each_active_behaviour("on_application_focus", [&](Behaviour& b) { b.on_application_focus(e.on); });
      break;
    case T::pause:
      for_each_active_behaviour("on_application_pause", [&](Behaviour& b) { b.on_application_pause(e.on); });
      break;
    // Stays set until reset().
    case T::quit: s.quit = true; break;
  }
}

}  // namespace

InputEvent InputEvent::pointer(Type type, PointerSource source, long long id, glm::vec2 position) {
  InputEvent e;
  e.type = type;
  e.source = source;
  e.id = id;
  e.position = position;
  return e;
}

InputEvent InputEvent::key_event(bool down, std::string name) {
  InputEvent e;
  e.type = down ? Type::key_down : Type::key_up;
  e.key = std::move(name);
  return e;
}

InputEvent InputEvent::focus(bool gained) {
  InputEvent e;
  e.type = Type::focus;
  e.on = gained;
  return e;
}

InputEvent InputEvent::pause(bool paused) {
  InputEvent e;
  e.type = Type::pause;
  e.on = paused;
  return e;
}

InputEvent InputEvent::quit() {
  InputEvent e;
  e.type = Type::quit;
  return e;
}

// Button 0 means the primary pointer, so a finger answers here as well. Numbers outside 0 to 2
// give false.
bool Input::get_mouse_button_down(int button) {
  if (button == 0) return state().primary_pressed;
  return button > 0 && button < 3 && state().button_pressed[button];
}

bool Input::get_mouse_button(int button) {
  if (button == 0) return state().primary_down;
  return button > 0 && button < 3 && state().button_down[button];
}

bool Input::get_mouse_button_up(int button) {
  if (button == 0) return state().primary_released;
  return button > 0 && button < 3 && state().button_released[button];
}

glm::vec2 Input::mouse_position() { return state().mouse_position; }

// Includes touches that ended or were canceled this frame.
int Input::touch_count() { return static_cast<int>(state().touches.size()); }

// `index` is a place in the list, not a finger_id, and can shift between frames as ended touches
// are removed.
Touch Input::get_touch(int index) {
  const auto& t = state().touches;
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw std::out_of_range("Input::get_touch(" + std::to_string(index) + "): there are " + std::to_string(t.size()) +
                            " touches");
  return t[static_cast<std::size_t>(index)].touch;
}

bool Input::multi_touch_enabled() { return state().multi_touch; }
// Checked only when a touch begins; touches already down carry on.
void Input::set_multi_touch_enabled(bool on) { state().multi_touch = on; }
bool Input::mouse_simulates_touch() { return state().mouse_touch; }
void Input::set_mouse_simulates_touch(bool on) { state().mouse_touch = on; }

bool Input::get_key_down(std::string_view name) { return state().keys_pressed.count(name) > 0; }
bool Input::get_key(std::string_view name) { return state().keys_down.count(name) > 0; }
bool Input::get_key_up(std::string_view name) { return state().keys_released.count(name) > 0; }

bool Input::cursor_visible() { return state().cursor; }
void Input::set_cursor_visible(bool on) {
  state().cursor = on;
  // Without SDL video only the wish is stored.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

bool Input::has_focus() { return state().focus; }
bool Input::quit_requested() { return state().quit; }

void Input::inject(const InputEvent& event) { state().queue.push_back(event); }

void Input::process_events() {
  State& s = state();
  // These were shown with their final phase during the last frame.
  std::erase_if(s.touches, [](const TouchSlot& t) {
    return t.touch.phase == TouchPhase::ended || t.touch.phase == TouchPhase::canceled;
  });
  for (TouchSlot& t : s.touches) {
    t.touch.phase = TouchPhase::stationary;
    t.touch.delta_position = {0, 0};
    t.previous = t.touch.position;
  }
  s.primary_pressed = s.primary_released = false;
  for (int b = 0; b < 3; ++b) s.button_pressed[b] = s.button_released[b] = false;
  s.keys_pressed.clear();
  s.keys_released.clear();
  // Clearing this lets an event held back last frame go through now.
  s.changed.clear();

  while (!s.queue.empty()) {
    // Copied, because pop_front() destroys the original before it is applied.
    const InputEvent e = s.queue.front();
    const auto controls = controls_of(e);
    if (std::any_of(controls.begin(), controls.end(), [&](const std::string& c) { return s.changed.count(c) > 0; }))
      break;  // the rest waits for the next frame
    s.queue.pop_front();
    // A new press passes even for an ignored finger, so that apply() judges it afresh.
    if (e.source == PointerSource::touch && s.ignored_fingers.count(e.id) && e.type != InputEvent::Type::pointer_down) {
      if (e.type == InputEvent::Type::pointer_up || e.type == InputEvent::Type::pointer_cancel)
        s.ignored_fingers.erase(e.id);
      continue;
    }
    apply(e);
  }

  for (TouchSlot& t : s.touches) {
    // A touch keeps `began` for its whole first frame. Movement within that frame shows in its
    // position but in no delta, since `previous` restarts from there next frame.
    if (t.touch.phase == TouchPhase::began) continue;
    // The sum of the frame's moves: from x = 100 to 110 and then 125 gives 25. A touch that
    // returns to its start stays stationary.
    t.touch.delta_position = t.touch.position - t.previous;
    if (t.touch.phase == TouchPhase::stationary && t.touch.delta_position != glm::vec2(0, 0))
      t.touch.phase = TouchPhase::moved;
  }
}

// Drops queued events and puts settings back to their defaults, but keeps the world pointer
// handler, so it need not be registered again.
void Input::reset() {
  WorldPointerHandler keep = std::move(state().world);
  state() = State{};
  state().world = std::move(keep);
}

void Input::set_world_pointer_handler(WorldPointerHandler handler) { state().world = std::move(handler); }
const Input::WorldPointerHandler& Input::world_pointer_handler() { return state().world; }

}  // namespace engine
