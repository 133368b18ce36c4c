/*
 * Finds a spot for a notification by trying it out: the note is moved to one candidate after
 * another, measured there, and compared with the rects of everything pressable. Those rects are
 * gathered once, before the first move. Rects are in pixels of a 1920 by 1080 frame, while the
 * offsets are in the units of the note's local position, so each spot has to be converted through
 * screen_rect_of().
 */
#include "game/rewards/NotificationPlacement.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/DragAndDrop.h"

namespace game {

namespace {

// Offsets from the placed spot, canvas units: down the screen first, then to the sides.
constexpr glm::vec2 candidate_offsets[] = {{0, 0},     {0, -170},    {0, -340},  {0, -510},   {0, -680},
                                           {-520, 0},  {520, 0},     {-520, -340}, {520, -340}, {-520, -680},
                                           {520, -680}};

// Sends all four corners through the matrix, so a rotated or mirrored element still gets an
// upright rect that encloses it. The pivot is the local origin: size 200 x 100 with pivot (0.5,
// 0.5) has corners from (-100, -50) to (100, 50).
ScreenRect bounds_of(const glm::mat3& to_screen, glm::vec2 size, glm::vec2 pivot) {
  const glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.f) - pivot) * size;
  // Starts inside out, so the first corner replaces both ends.
  ScreenRect r{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  for (const glm::vec2 c : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    const glm::vec2 s(to_screen * glm::vec3(c, 1.f));
    r.min = glm::min(r.min, s);
    r.max = glm::max(r.max, s);
  }
  return r;
}

bool takes_presses(const engine::SceneObject& o) {
  if (DragAndDrop::is_draggable(o)) return true;
  const auto* button = o.get_component<engine::ui::Button>();
  if (!button || !button->is_active_and_enabled() || !button->is_interactable()) return false;
  const auto* g = o.get_component<engine::ui::Graphic>();
  return g && g->is_active_and_enabled() && g->raycast_target;
}

// Whether a press at the middle of `o`'s visible part reaches it, not something drawn in front.
bool reachable(const engine::SceneObject& o, const ScreenRect& r) {
  // Clipped to the frame first, because the middle of the whole rect may lie off screen: x from
  // -100 to 300 is probed at 150, not 100.
  const glm::vec2 centre = (glm::max(r.min, glm::vec2(0.f)) + glm::min(r.max, glm::vec2(1920.f, 1080.f))) * 0.5f;
  engine::ui::Graphic* top = engine::ui::EventSystem::raycast(centre);
  if (!top) return true;
  const engine::SceneObject& t = top->object();
  // A hit on a child or parent of the object, such as a label on a button, counts as reaching it.
  if (&t == &o || t.transform().is_child_of(o) || o.transform().is_child_of(t)) return true;
  if (!engine::ui::root_canvas_of(o)) return !engine::ui::drawn_above(t, o);
  // A graphic that belongs to another button takes the press itself, so `o` is blocked. Without a
  // button above the hit graphic, draw order decides.
  for (const engine::SceneObject* p = &t; p; p = p->parent())
    if (p->get_component<engine::ui::Button>()) return p == &o;
  return engine::ui::drawn_above(o, t);
}

}  // namespace

float ScreenRect::overlap(const ScreenRect& o) const {
  // Rects that merely touch share nothing: x 0 to 100 and 100 to 200 give lo.x equal to hi.x, so
  // the result is 0.
  const glm::vec2 lo = glm::max(min, o.min), hi = glm::min(max, o.max);
  return hi.x > lo.x && hi.y > lo.y ? (hi.x - lo.x) * (hi.y - lo.y) : 0.f;
}

std::optional<ScreenRect> screen_rect_of(const engine::SceneObject& o) {
  if (engine::ui::root_canvas_of(o)) {
    const auto m = engine::ui::local_to_screen(o);
    if (!m) return std::nullopt;
    return bounds_of(*m, o.transform().size(), o.transform().pivot());
  }
  const auto* collider = o.get_component<engine::BoxCollider2D>();
  engine::ui::Camera* cam = engine::ui::Camera::main();
  if (!collider || !cam) return std::nullopt;
  const engine::Bounds2D b = collider->bounds();
  const glm::vec2 a(cam->world_to_screen({b.min, 0.f})), c(cam->world_to_screen({b.max, 0.f}));
  // Sorted again because an axis may change direction between world and screen.
  return ScreenRect{glm::min(a, c), glm::max(a, c)};
}

std::vector<ScreenRect> pressable_rects(const engine::SceneObject* except) {
  std::vector<ScreenRect> out;
  const ScreenRect frame{{0.f, 0.f}, {1920.f, 1080.f}};
  engine::World::get().for_each_active([&](engine::SceneObject* o) {
    if (except && (o == except || o->transform().is_child_of(*except))) return true;
    if (!takes_presses(*o)) return true;
    const auto r = screen_rect_of(*o);
    // The upper limit is 1,866,240 of 2,073,600 square pixels. A rect that large would overlap
    // every candidate and drown the differences between them.
    if (!r || frame.overlap(*r) < 1.f || frame.overlap(*r) >= 0.9f * 1920.f * 1080.f) return true;  // away, or a backdrop
    if (!reachable(*o, *r)) return true;  // under an open panel
    out.push_back(*r);
    return true;
  });
  return out;
}

void place_clear_of_pressables(engine::SceneObject& note, glm::vec2 home) {
  const std::vector<ScreenRect> pressable = pressable_rects(&note);
  engine::Transform& t = note.transform();
  const float z = t.local_position().z;
  const ScreenRect frame{{0.f, 0.f}, {1920.f, 1080.f}};
  glm::vec2 best = home;
  float least = std::numeric_limits<float>::max();
  for (const glm::vec2 offset : candidate_offsets) {
    const glm::vec2 spot = home + offset;
    // The note is really moved, since its rect is measured where it stands. The last statement of
    // the method therefore has to set the chosen spot again.
    t.set_local_position({spot, z});
    const auto r = screen_rect_of(note);
    if (!r) break;
    const float area = (r->max.x - r->min.x) * (r->max.y - r->min.y);
    // Half a square pixel of tolerance keeps rounding from rejecting a spot that just fits.
    if (frame.overlap(*r) + 0.5f < area) continue;  // keep it wholly on screen
    float hidden = 0.f;
    for (const ScreenRect& p : pressable) hidden += r->overlap(p);
    // Strictly less, so on a tie the earlier candidate stays and the order of the offsets is a
    // preference. If no candidate fits wholly on screen, `best` is still `home`.
    if (hidden < least) {
      least = hidden;
      best = spot;
    }
    if (hidden == 0.f) break;
  }
  t.set_local_position({best, z});
}

}  // namespace game
