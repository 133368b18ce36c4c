#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "DrawList.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldAccess.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Modal.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {
namespace {

struct Press {
  bool active = false;
  glm::vec2 start{0, 0}, last{0, 0};
  std::vector<Ref<SceneObject>> chain;  // hit element up to its canvas: told on_pointer_down/up
  Ref<Button> button;                   // clicks on release over the same button
  Ref<ScrollRect> scroll;               // takes the press over as a drag
  bool dragging = false;
  bool pointer_inside = false;
  bool world = false;
  bool offered = false;      // not yet taken: offered to the receivers on every frame
  Ref<Behaviour> receiver;   // the pointer receiver that took it
};

struct State {
  Press press;
  Ref<SceneObject> selected;
  float threshold = 10.0f;
  bool warned_no_camera = false;
  EventSystem::WorldHits world_hits;
  std::vector<Ref<Behaviour>> receivers;
};

constinit PerRuntime<State> state_value;

State& state() {
  return *state_value;
}

constinit PerRuntime<detail::DrawList> scratch_list_value;

detail::DrawList& scratch_list() {
  return *scratch_list_value;
}

// What a press at `screen` lands on; `blocked` when an open panel keeps it from that graphic (or
// from the world under it).
Graphic* hit(glm::vec2 screen, bool* blocked = nullptr) {
  detail::DrawList& list = scratch_list();
  detail::build_draw_list(list);
  Graphic* g = detail::hit_test(list, screen);
  const Modal* modal = Modal::top();
  const bool kept = modal && !(g && modal->holds(g->object()));
  if (blocked) *blocked = kept;
  return kept ? modal->blocking_graphic() : g;
}

template <class T>
T* nearest(SceneObject* from) {
  // The search starts at the element itself and skips disabled components, so a press on a label
  // finds the button around it.
  for (SceneObject* o = from; o; o = o->parent())
    for (T* c : o->get_components<T>())
      if (c->is_active_and_enabled()) return c;
  return nullptr;
}

void tell(const std::vector<Ref<SceneObject>>& chain, bool down) {
  std::vector<Ref<Behaviour>> list;
  for (const auto& ref : chain)
    if (SceneObject* o = ref.get())
      for (const auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->is_active_and_enabled()) list.emplace_back(b);
  for (auto& ref : list) {
    Behaviour* b = ref.get();
    if (!b || !b->is_active_and_enabled()) continue;
    if (down) WorldAccess::call(*b, "on_pointer_down", [&] { b->on_pointer_down(); });
    else WorldAccess::call(*b, "on_pointer_up", [&] { b->on_pointer_up(); });
  }
}

void tell_world(PointerPhase phase, glm::vec2 screen) {
  const auto& handler = Input::world_pointer_handler();
  if (!handler) return;
  Camera* cam = Camera::main();
  if (!cam) {
    if (!state().warned_no_camera) log::warning("EventSystem: no main camera, presses cannot reach world objects");
    state().warned_no_camera = true;
    return;
  }
  const glm::vec3 w = cam->screen_to_world({screen, 0});
  handler(phase, {w.x, w.y});
}

// Whether a user-interface element drawn in front of `target` lies under the screen point (an open
// panel, the star bar): the press belongs to that element, not to the object behind it.
bool covered(const SceneObject& target, glm::vec2 screen) {
  Graphic* g = hit(screen);
  if (!g) return false;
  const SceneObject& top = g->object();
  if (&top == &target || top.transform().is_child_of(target)) return false;
  return drawn_above(top, target);
}

// Offers the press at `screen` to the receivers; the first that takes it gets on_press_taken and
// is kept in `p`.
bool offer(Press& p, glm::vec2 screen) {
  State& s = state();
  std::erase_if(s.receivers, [](const Ref<Behaviour>& r) { return !r.get(); });
  if (!s.world_hits || s.receivers.empty()) return false;
  Camera* cam = Camera::main();
  if (!cam) return false;
  const glm::vec3 w = cam->screen_to_world({screen, 0});
  const std::vector<SceneObject*> under = s.world_hits({w.x, w.y});
  if (under.empty()) return false;
  const std::vector<Ref<Behaviour>> receivers = s.receivers;
  for (const auto& ref : receivers) {
    Behaviour* b = ref.get();
    auto* r = dynamic_cast<PointerReceiver*>(b);
    if (!b || !r || !b->is_active_and_enabled()) continue;
    Ref<SceneObject> target;
    WorldAccess::call(*b, "choose_press_target", [&] { target = r->choose_press_target(under); });
    if (!target || covered(*target, screen)) continue;
    p.receiver = b;
    p.offered = false;
    WorldAccess::call(*b, "on_press_taken", [&] {
      if (SceneObject* t = target.get()) r->on_press_taken(*t, screen);
    });
    return true;
  }
  return false;
}

// The receiver that took the press, while it still lives and is enabled.
PointerReceiver* receiver_of(const Press& p) {
  Behaviour* b = p.receiver.get();
  return b && b->is_active_and_enabled() ? dynamic_cast<PointerReceiver*>(b) : nullptr;
}

void on_press(glm::vec2 pos) {
  State& s = state();
  Press p;
  p.active = true;
  p.start = p.last = pos;
  bool blocked = false;
  Graphic* g = hit(pos, &blocked);
  bool ui_takes = false;
  if (blocked) {
    // An open panel keeps the press: nothing under or above it answers, the world neither.
    s.selected = nullptr;
    s.press = p;
    s.press.world = false;
    return;
  }
  if (g) {
    SceneObject* element = &g->object();
    Canvas* canvas = element->get_component_in_parent<Canvas>();
    for (SceneObject* o = element; o; o = o->parent()) {
      p.chain.emplace_back(o);
      if (canvas && o == &canvas->root_canvas()->object()) break;
    }
    // A world object that a receiver takes (one no element drawn in front of it covers) gets the
    // press and the scroll view it lies in does not; a button it is or lies in still clicks on
    // a release over it (a prop that is both pressed and carried).
    p.offered = true;
    const bool taken = offer(p, pos);
    Button* button = nearest<Button>(element);
    ScrollRect* scroll = nearest<ScrollRect>(element);
    if (scroll) scroll->stop_movement();  // a finger on a flung list holds it
    // Colliders of the world inside a scroll view still hear nothing of a press there.
    ui_takes = button || scroll;
    if (taken) scroll = nullptr;
    p.button = button;
    p.scroll = scroll;
    p.pointer_inside = button != nullptr;
    if (!button || s.selected.get() != &button->object()) s.selected = nullptr;
    if (button && button->is_interactable()) s.selected = &button->object();
  } else {
    s.selected = nullptr;
    p.offered = true;
    offer(p, pos);
  }
  p.world = !ui_takes && !Modal::top();  // what lies under an open panel hears nothing of it
  s.press = p;
  tell(s.press.chain, true);
  if (s.press.world) tell_world(PointerPhase::down, pos);
}

void on_hold(glm::vec2 pos) {
  Press& p = state().press;
  if (!p.active) return;
  if (PointerReceiver* r = receiver_of(p)) {
    WorldAccess::call(*p.receiver.get(), "on_press_held", [&] { r->on_press_held(pos); });
  } else if (p.offered && offer(p, pos)) {
    // Slid onto a world object: a scroll it started stops where it is.
    if (ScrollRect* sr = p.scroll.get(); sr && p.dragging) {
      sr->end_drag(pos);
      sr->stop_movement();
    }
    p.scroll = nullptr;
    p.dragging = false;
  }
  if (p.world) tell_world(PointerPhase::drag, pos);
  ScrollRect* scroll = p.scroll.get();
  if (scroll && !p.dragging && glm::length(pos - p.start) >= state().threshold && scroll->is_active_and_enabled()) {
    p.dragging = scroll->begin_drag(pos);
    if (p.dragging && p.button) {
      // The drag takes the press over: the button under it neither clicks nor looks pressed.
      auto chain = std::move(p.chain);
      p.chain.clear();
      p.button = nullptr;
      tell(chain, false);
    }
  }
  if (p.dragging && pos != p.last) {
    if (ScrollRect* sr = p.scroll.get()) sr->drag(pos);
  }
  if (Button* b = p.button.get()) {
    Graphic* g = hit(pos);
    p.pointer_inside = g && nearest<Button>(&g->object()) == b;
  }
  p.last = pos;
}

void on_release(glm::vec2 pos) {
  State& s = state();
  Press p = std::move(s.press);
  s.press = Press{};
  if (!p.active) return;
  if (p.dragging)
    if (ScrollRect* sr = p.scroll.get()) sr->end_drag(pos);
  tell(p.chain, false);
  if (Button* b = p.button.get()) {
    bool blocked = false;  // a panel that opened during the press keeps the click too
    Graphic* g = hit(pos, &blocked);
    if (!blocked && g && nearest<Button>(&g->object()) == b) b->click();
  }
  if (p.world) tell_world(PointerPhase::up, pos);
  if (PointerReceiver* r = receiver_of(p)) WorldAccess::call(*p.receiver.get(), "on_press_ended", [&] { r->on_press_ended(pos); });
}

}  // namespace

SceneObject* EventSystem::current_selected() { return state().selected.get(); }
void EventSystem::set_selected(SceneObject* object) { state().selected = object; }

SceneObject* EventSystem::pressed_object() {
  const Press& p = state().press;
  Button* b = p.button.get();
  // Null while the pointer is off the pressed button, and set again if it comes back before
  // release.
  return b && p.pointer_inside ? &b->object() : nullptr;
}

Graphic* EventSystem::raycast(glm::vec2 screen) { return hit(screen); }
bool EventSystem::is_pointer_over_ui() { return hit(Input::mouse_position()) != nullptr; }
float EventSystem::drag_threshold() { return state().threshold; }
// Negative values become 0, and then the first held frame can start a drag without any movement.
void EventSystem::set_drag_threshold(float pixels) { state().threshold = std::max(0.0f, pixels); }

void EventSystem::set_world_hits(WorldHits hits) { state().world_hits = std::move(hits); }

void EventSystem::add_receiver(Behaviour& receiver) {
  if (!dynamic_cast<PointerReceiver*>(&receiver)) {
    log::warning("EventSystem.add_receiver: that behaviour is not a pointer receiver; ignored");
    return;
  }
  auto& list = state().receivers;
  for (const auto& r : list)
    if (r.get() == &receiver) return;
  list.emplace_back(&receiver);
}

void EventSystem::remove_receiver(Behaviour& receiver) {
  std::erase_if(state().receivers, [&](const Ref<Behaviour>& r) { return !r.get() || r.get() == &receiver; });
}

void EventSystem::process() {
  Modal::process_back_key();
  const glm::vec2 pos = Input::mouse_position();
  if (Input::get_mouse_button_down(0)) on_press(pos);
  else if (Input::get_mouse_button(0)) on_hold(pos);
  else if (Input::get_mouse_button_up(0)) on_release(pos);
}

void EventSystem::reset() {
  State& s = state();
  State fresh;
  fresh.threshold = s.threshold;
  fresh.world_hits = std::move(s.world_hits);
  fresh.receivers = std::move(s.receivers);
  s = std::move(fresh);
  Modal::reset();
}

}  // namespace engine::ui
