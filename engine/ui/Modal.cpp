/*
 * Keeps a per-runtime list of enabled modals in opening order and routes the back key to the
 * topmost one that is showing or being tweened. Enabling puts a modal last in the list, disabling
 * or destroying takes it out, and top searches from the end. process_back_key records the frame in
 * which a modal took the key, so took_back_key answers true for the rest of that frame.
 */
#include "engine/ui/Modal.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenSpace.h"

namespace engine::ui {
namespace {

constexpr glm::vec2 design_size{1920.f, 1080.f};

struct State {
  std::vector<Ref<Modal>> open;  // in the order they opened
  // Largest possible value, so no real frame matches before a modal first takes the key.
  std::uint64_t back_frame = ~std::uint64_t{0};
};

constinit PerRuntime<State> state_value;

State& state() {
  return *state_value;
}

void forget(const Modal* m) {
  auto& open = state().open;
  // Entries whose modal no longer exists are dropped along with m.
  open.erase(std::remove_if(open.begin(), open.end(), [&](const Ref<Modal>& r) { return !r || r.get() == m; }), open.end());
}

Graphic* first_graphic(const SceneObject& o) {
  if (!o.active_in_hierarchy()) return nullptr;
  for (Graphic* g : o.get_components<Graphic>())
    if (g->raycast_target && g->is_active_and_enabled()) return g;
  for (const SceneObject* c : o.transform().children())
    if (Graphic* g = first_graphic(*c)) return g;
  return nullptr;
}

// A panel parked off the frame (slid away, waiting for its turn) holds nothing; one sliding in
// (tweened) holds the screen from its first frame.
bool on_frame(const SceneObject& o) {
  const auto m = local_to_screen(o);
  if (!m) return false;
  const Transform& t = o.transform();
  const glm::vec2 lo = -t.pivot() * t.size(), hi = (glm::vec2(1.f) - t.pivot()) * t.size();
  // Inverted start values let the first corner set both bounds; all four corners are needed
  // because the matrix may rotate the panel.
  glm::vec2 min(1e30f), max(-1e30f);
  for (const glm::vec2 c : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    const glm::vec2 s(*m * glm::vec3(c, 1.f));
    min = glm::min(min, s);
    max = glm::max(max, s);
  }
  // Merely touching an edge is outside: a panel whose left side is at 1920 does not count.
  return max.x > 0.f && max.y > 0.f && min.x < design_size.x && min.y < design_size.y;
}

}  // namespace

void Modal::reflect(TypeBuilder<Modal>& t) { t.field("on_back", &Modal::on_back); }

void Modal::on_enable() {
  // Removing first avoids a duplicate entry and moves a re-enabled modal to the top.
  forget(this);
  state().open.emplace_back(this);
}

void Modal::on_disable() { forget(this); }
void Modal::on_destroy() { forget(this); }

Modal* Modal::top() {
  auto& open = state().open;
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (Modal* m = it->get(); m && m->is_active_and_enabled() && !m->object().is_destroying() &&
                              (on_frame(m->object()) || tween::is_tweening(m->object())))
      return m;
  return nullptr;
}

bool Modal::took_back_key() { return state().back_frame == Time::frame_count(); }

bool Modal::holds(const SceneObject& o) const { return &o == &object() || o.transform().is_child_of(object()); }

Graphic* Modal::blocking_graphic() const { return first_graphic(object()); }

void Modal::process_back_key() {
  if (!Input::get_key_up("escape")) return;
  Modal* m = top();
  if (!m) return;
  // Recorded before the handlers run, so they too see the key as taken.
  state().back_frame = Time::frame_count();
  m->on_back.invoke();
}

void Modal::reset() { state() = State{}; }

}  // namespace engine::ui
