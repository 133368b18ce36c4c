/*
 * Turns the live scene into one list sorted from back to front, and answers from such a list which
 * graphic lies under a point and which object is drawn higher. build_draw_list gathers cameras,
 * root canvases and sprites in one pass, expands each canvas through CanvasWalk and each sprite
 * once per camera that shows it, then sorts the entries. hit_test reads a list from its end, while
 * draw_rank keeps a list of its own and turns positions into ranks once per frame.
 */
#include "DrawList.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Modal.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine::ui::detail {
namespace {

// What a component is to drawing, found by one dynamic_cast per dynamic type and then looked up
// by its type_info (a frame asks this of every component of every drawn object).
enum class Kind : std::uint8_t { other, camera, canvas, sprite_renderer, graphic, modal };
using Kinds = std::unordered_map<const std::type_info*, Kind>;

// Taken once per walk, not per component.
constinit PerRuntime<Kinds> known_kinds_value;

Kinds& known_kinds() {
  return *known_kinds_value;
}

// The answer depends only on the dynamic type, so the dynamic_cast chain runs once per type. The
// first match wins, and callers rely on the result for their static_cast. `c` must not be null,
// since typeid dereferences it.
Kind kind_of(Kinds& kinds, Component* c) {
  const std::type_info* type = &typeid(*c);
  if (const auto it = kinds.find(type); it != kinds.end()) return it->second;
  Kind k = Kind::other;
  if (dynamic_cast<Camera*>(c)) k = Kind::camera;
  else if (dynamic_cast<Canvas*>(c)) k = Kind::canvas;
  else if (dynamic_cast<SpriteRenderer*>(c)) k = Kind::sprite_renderer;
  else if (dynamic_cast<Graphic*>(c)) k = Kind::graphic;
  else if (dynamic_cast<Modal*>(c)) k = Kind::modal;
  kinds.emplace(type, k);
  return k;
}

Canvas* canvas_of(Kinds& kinds, const SceneObject& o) {
  for (const auto& c : o.components())
    if (kind_of(kinds, c.get()) == Kind::canvas) return static_cast<Canvas*>(c.get());
  return nullptr;
}

// Half of the 20-bit range a canvas owns. For a canvas at index 3 the range starts at 3145728: a
// second overriding element gets 3145730, a panel taken third gets 3145728 + 524288 + 3 = 3670019,
// and the next index starts at 4194304.
constexpr std::uint64_t modal_batches = 1ull << 19;  // after every overriding batch of a canvas

struct CanvasWalk {
  DrawList& out;
  Kinds& kinds;
  int camera;
  glm::mat3 view;
  float distance;
  std::uint64_t root_batch;
  int sub_batches = 0;
  int sequence = 0;

  // Walks parents before children. `order` and `batch` are passed by value, so an override reaches
  // the subtree below but not the siblings, while sub_batches and sequence run on through the
  // whole canvas.
  void visit(const SceneObject& o, int order, std::uint64_t batch, bool is_root) {
    if (!o.active_in_hierarchy() || o.is_destroying()) return;
    // The root is skipped because build_draw_list already passes in its order and batch.
    if (!is_root)
      if (Canvas* nested = canvas_of(kinds, o)) {
        // A disabled nested canvas hides its whole subtree, not just itself.
        if (!nested->is_active_and_enabled()) return;
        if (nested->override_sorting) {
          order = nested->sorting_order;
          batch = root_batch + static_cast<std::uint64_t>(++sub_batches);
        }
      }
    for (const auto& c : o.components())
      if (kind_of(kinds, c.get()) == Kind::modal && static_cast<Modal*>(c.get())->is_active_and_enabled()) {
        // An open panel draws after everything else of its canvas.
        batch = root_batch + modal_batches + static_cast<std::uint64_t>(++sub_batches);
        break;
      }
    bool moved = false;
    for (const auto& c : o.components()) {
      if (kind_of(kinds, c.get()) != Kind::graphic) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (!g->is_active_and_enabled()) continue;
      // Only the first overriding graphic of an object moves it; later graphics of the object and
      // its children inherit the new order and batch.
      if (g->override_sorting && !moved) {
        moved = true;
        order = g->sorting_order;
        batch = root_batch + static_cast<std::uint64_t>(++sub_batches);
      }
      DrawEntry e;
      e.graphic = g;
      e.local_to_screen = view * flatten(o.transform().local_to_world());
      e.camera = camera;
      e.order = order;
      e.distance = distance;
      e.batch = batch;
      // Numbers rise in visiting order, so with all else equal a child is drawn over its parent.
      e.sequence = sequence++;
      out.entries.push_back(e);
    }
    for (const SceneObject* child : o.transform().children()) visit(*child, order, batch, false);
  }
};

// Gives -1 for null or for a camera that was not collected as active; the caller then leaves the
// canvas out.
int camera_index(const DrawList& list, const Camera* cam) {
  for (std::size_t i = 0; i < list.cameras.size(); ++i)
    if (list.cameras[i] == cam) return static_cast<int>(i);
  return -1;
}

}  // namespace

void build_draw_list(DrawList& out) {
  out.cameras.clear();
  out.entries.clear();
  struct Found {
    Component* c;
    std::uint64_t index;
  };
  struct Scratch {
    std::vector<Found> canvases, sprites;
  };
  // Kept between calls so that the vectors can reuse their storage from frame to frame.
  static PerRuntime<Scratch> scratch;
  Scratch& kept = *scratch;
  std::vector<Found>& canvases = kept.canvases;
  std::vector<Found>& sprites = kept.sprites;
  Kinds& kinds = known_kinds();
  canvases.clear();
  sprites.clear();
  std::uint64_t index = 0;
  World::get().for_each_active([&](SceneObject* o) {
    // Counts every visited object, drawn or not, so the index reflects the position in the walk
    // and can break ties between canvases and sprites.
    ++index;
    for (const auto& c : o->components()) {
      switch (kind_of(kinds, c.get())) {
        case Kind::camera: {
          auto* cam = static_cast<Camera*>(c.get());
          if (cam->is_active_and_enabled()) out.cameras.push_back(cam);
          break;
        }
        case Kind::canvas: {
          auto* canvas = static_cast<Canvas*>(c.get());
          if (canvas->is_active_and_enabled() && canvas->is_root()) canvases.push_back({canvas, index});
          break;
        }
        case Kind::sprite_renderer: {
          auto* sr = static_cast<SpriteRenderer*>(c.get());
          if (sr->is_active_and_enabled() && sr->sprite.valid()) sprites.push_back({sr, index});
          break;
        }
        default: break;
      }
    }
    return true;
  });
  // Must come before any entry is made, because entries store positions in this vector. Cameras of
  // equal depth keep the order they were found in.
  std::stable_sort(out.cameras.begin(), out.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  constexpr int batch_shift = 20;  // room for the overriding batches inside one canvas
  for (const Found& f : canvases) {
    auto* canvas = static_cast<Canvas*>(f.c);
    const int cam = camera_index(out, canvas->camera());
    if (cam < 0) continue;
    const Camera* camera = out.cameras[static_cast<std::size_t>(cam)];
    // One distance serves the whole canvas, taken from its root, so the z of single elements does
    // not affect their sorting.
    const float distance = canvas->transform().position().z - camera->transform().position().z;
    CanvasWalk walk{out, kinds, cam, camera->world_to_screen_matrix(), distance, f.index << batch_shift};
    walk.visit(canvas->object(), canvas->sorting_order, f.index << batch_shift, true);
  }
  for (const Found& f : sprites) {
    auto* sr = static_cast<SpriteRenderer*>(f.c);
    const SceneObject& o = sr->object();
    const glm::mat3 local = flatten(o.transform().local_to_world());
    // Mirrors about the sprite's local origin. As the rightmost factor below, it applies before
    // the object's own transform.
    glm::mat3 flip(1.0f);
    flip[0][0] = sr->flip_x ? -1.0f : 1.0f;
    flip[1][1] = sr->flip_y ? -1.0f : 1.0f;
    for (std::size_t i = 0; i < out.cameras.size(); ++i) {
      const Camera* camera = out.cameras[i];
      // Each layer is one bit of the mask: layer 3 tests 1 << 3 = 8.
      if ((camera->culling_mask & (1 << o.layer())) == 0) continue;
      DrawEntry e;
      e.sprite = sr;
      e.local_to_screen = camera->world_to_screen_matrix() * local * flip;
      e.camera = static_cast<int>(i);
      e.order = sr->sorting_order;
      e.distance = o.transform().position().z - camera->transform().position().z;
      e.batch = f.index << batch_shift;
      out.entries.push_back(e);
    }
  }
  // A larger distance sorts earlier, so something 10 away is painted before something 4 away.
  // Sprites on the same object tie on every key, and the stable sort leaves them in component
  // order.
  std::stable_sort(out.entries.begin(), out.entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
    if (a.camera != b.camera) return a.camera < b.camera;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    if (a.batch != b.batch) return a.batch < b.batch;
    return a.sequence < b.sequence;
  });
}

// Goes backwards because the last entry is painted on top. World sprites have no graphic, so they
// are passed over and never block a hit.
Graphic* hit_test(const DrawList& list, glm::vec2 screen) {
  for (auto it = list.entries.rbegin(); it != list.entries.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g || !g->raycast_target) continue;
    const float det = glm::determinant(it->local_to_screen);
    // A flattened element, for example one scaled to zero, has no inverse to bring the point into
    // its local space. The negated test rejects NaN as well.
    if (!(std::fabs(det) > 1e-12f)) continue;
    const glm::vec2 local(glm::inverse(it->local_to_screen) * glm::vec3(screen, 1));
    const Transform& t = g->transform();
    if (rect_contains(t.size(), t.pivot(), local)) return g;
  }
  return nullptr;
}

}  // namespace engine::ui::detail

namespace engine::ui {

namespace {

// The ranks of one frame, taken on the first question of that frame.
struct Ranks {
  std::unordered_map<std::uint64_t, int> by_object;
  // The largest value serves as "never taken", so that the first question builds the ranks even at
  // frame 0.
  std::uint64_t taken_at = ~std::uint64_t{0};
  Ref<SceneObject> first_root;  // gone once the world was cleared (the clock may restart with it)
  detail::DrawList list;
};

}  // namespace

// Returns the object's position in the draw list, higher meaning nearer the top, or -1 when it
// draws nothing. Ranks are shared for the rest of the frame, so changes to the scene within it
// show up only in the next one, unless the first root changes.
int draw_rank(const SceneObject& o) {
  static PerRuntime<Ranks> slot;
  Ranks& r = *slot;
  std::unordered_map<std::uint64_t, int>& ranks = r.by_object;
  const auto& roots = World::get().roots(ObjectSet::scene);
  if (r.taken_at != Time::frame_count() || (!roots.empty() && r.first_root.get() != roots.front())) {
    r.taken_at = Time::frame_count();
    r.first_root = roots.empty() ? nullptr : roots.front();
    detail::DrawList& list = r.list;
    detail::build_draw_list(list);
    ranks.clear();
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      const detail::DrawEntry& e = list.entries[i];
      const Component* c = e.graphic ? static_cast<const Component*>(e.graphic) : e.sprite;
      // An object with entries at 2 and 7 gets rank 7, which also means that the later camera
      // counts when several show it.
      ranks[c->object().id()] = static_cast<int>(i);  // the last (topmost) entry of an object wins
    }
  }
  const auto it = ranks.find(o.id());
  return it == ranks.end() ? -1 : it->second;
}

// Strict, so two undrawn objects (-1 each) are not above one another, while a drawn object is
// above an undrawn one.
bool drawn_above(const SceneObject& a, const SceneObject& b) { return draw_rank(a) > draw_rank(b); }

}  // namespace engine::ui
