#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DrawList.h"
#include "Warmup.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Modal.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void register_all() {
  register_type<Camera>("Camera");
  register_type<Canvas>("Canvas");
  register_type<Image>("Image");
  register_type<Text>("Text");
  register_type<SpriteRenderer>("SpriteRenderer");
  register_type<Button>("Button");
  register_type<ScrollRect>("ScrollRect");
  register_type<LayoutGroup>("LayoutGroup");
  register_type<Modal>("Modal");
}

void prepare_frame() {
  LayoutGroup::rebuild_all();
  Canvas::follow_all_cameras();
}

namespace {

struct FrameState {
  detail::DrawList list;  // kept between frames so that its storage is reused
  bool warned = false;    // about a scene with no camera, until one draws
};

}  // namespace

void render_frame(Renderer& r) {
  static PerRuntime<FrameState> frame_state;
  FrameState& state = *frame_state;
  detail::DrawList& list = state.list;
  bool& warned = state.warned;
  detail::build_draw_list(list);
  if (list.cameras.empty()) {
    if (!warned) log::warning("Nothing is drawn: the scene has no active camera");
    warned = true;
    r.begin_frame(Color::black());
    r.end_frame();
    return;
  }
  warned = false;
  const Camera* first = list.cameras.front();
  r.begin_frame(first->clear_flags == ClearFlags::solid_color ? first->background_color : Color::black());
  std::size_t next = 0;
  for (std::size_t cam = 0; cam < list.cameras.size(); ++cam) {
    const Camera* camera = list.cameras[cam];
    if (cam > 0 && camera->clear_flags == ClearFlags::solid_color)
      r.draw_rect(glm::mat3(1.0f), {logical_width, logical_height}, {0, 0}, camera->background_color.with_alpha(1));
    // Particles (smoke, water, sparkles) are the main camera's only. Each is drawn right after the
    // last thing drawn of its object or nearest drawn ancestor, so what lies in front of that (an
    // open panel) covers it too; particles of objects that draw nothing come last, above all.
    const bool particles = camera == Camera::main();
    std::vector<std::pair<std::size_t, const ParticleSystem*>> anchored;
    std::vector<const ParticleSystem*> last;
    if (particles) {
      std::unordered_map<std::uint64_t, std::size_t> drawn_at;
      for (std::size_t i = next; i < list.entries.size() && list.entries[i].camera == static_cast<int>(cam); ++i) {
        const detail::DrawEntry& e = list.entries[i];
        const Component* c = e.graphic ? static_cast<const Component*>(e.graphic) : e.sprite;
        drawn_at[c->object().id()] = i;
      }
      for (const ParticleSystem* ps : ParticleSystem::all()) {
        if (!ps->is_active_and_enabled()) continue;
        const SceneObject* o = &ps->object();
        for (; o; o = o->parent())
          if (auto it = drawn_at.find(o->id()); it != drawn_at.end()) {
            anchored.emplace_back(it->second, ps);
            break;
          }
        if (!o) last.push_back(ps);
      }
      std::stable_sort(anchored.begin(), anchored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const glm::mat3 world_to_screen = camera->world_to_screen_matrix();
    std::size_t a = 0;
    for (; next < list.entries.size() && list.entries[next].camera == static_cast<int>(cam); ++next) {
      const detail::DrawEntry& e = list.entries[next];
      if (e.graphic) {
        e.graphic->draw(r, e.local_to_screen);
      } else if (e.sprite) {
        r.draw_sprite(e.sprite->sprite, e.local_to_screen, e.sprite->local_size(), {0.5f, 0.5f}, e.sprite->color);
      }
      for (; a < anchored.size() && anchored[a].first == next; ++a) anchored[a].second->draw(r, world_to_screen);
    }
    for (const ParticleSystem* ps : last) ps->draw(r, world_to_screen);
  }
  r.end_frame();
}

// Prepares the frame first because the pictures are prefetched with their screen matrices, which
// depend on layout and canvas placement.
void prefetch_scene(Renderer& r) {
  if (r.draws_on_demand()) return;  // nothing is drawn unless captured: the frame makes what it needs
  prepare_frame();                   // layout groups and canvases where the first frame has them
  World& w = World::get();
  std::vector<SceneObject*> roots = w.roots(ObjectSet::scene);
  const auto& persistent = w.roots(ObjectSet::persistent);
  // Persistent objects are drawn along with the scene, so their pictures are included.
  roots.insert(roots.end(), persistent.begin(), persistent.end());
  detail::Warmup::prefetch(r, roots);
}

void change_scene_pictures(Renderer& r) {
  if (r.draws_on_demand()) return;
  // The prefetch runs inside keep_only, as the callback that names the pictures of the current
  // scene.
  r.keep_only([&] { prefetch_scene(r); });
}

void warm_held_scene(Renderer& r) {
  static PerRuntime<detail::Warmup> warmup;
  warmup->frame(r, SceneManager::held_scene_roots());
}

}  // namespace engine::ui
