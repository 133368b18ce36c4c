/*
 * Hands the renderer the pictures a set of object trees will show, with the matrix and size each
 * will be drawn at. pictures_of walks the trees and lists them. prefetch goes through that list in
 * one call, while frame keeps it and does a time slice per call. Both stop at a byte budget.
 */
#include "Warmup.h"

#include <chrono>

#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine::ui::detail {
namespace {

// Depth-first search that skips inactive branches. It reads the trees themselves, so it also finds
// a camera in a scene that isn't shown yet.
Camera* first_camera(const SceneObject& o) {
  if (!o.active_self()) return nullptr;
  for (const auto& c : o.components())
    if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) return cam;
  for (const SceneObject* child : o.transform().children())
    if (Camera* cam = first_camera(*child)) return cam;
  return nullptr;
}

}  // namespace

// Starts over for a new set of roots. The list is a snapshot: later changes to the objects don't
// reach it.
void Warmup::collect(const std::vector<SceneObject*>& roots) {
  next_ = 0;
  bytes_ = 0;
  roots_.assign(roots.begin(), roots.end());
  pictures_ = pictures_of(roots);
}

void Warmup::prefetch(Renderer& renderer, const std::vector<SceneObject*>& roots) {
  std::size_t bytes = 0;
  for (const Picture& p : pictures_of(roots)) {
    // Tested before each picture, so the last one may exceed the budget.
    if (bytes >= budget_bytes) break;
    bytes += renderer.prefetch(p.sprite, p.local_to_screen, p.size, p.pivot, p.fill, p.preserve);
  }
}

std::vector<Warmup::Picture> Warmup::pictures_of(const std::vector<SceneObject*>& roots) {
  std::vector<Picture> pictures;
  Camera* main = nullptr;
  for (SceneObject* r : roots)
    if (!main) main = first_camera(*r);
  // In painter's order of each tree: what lies behind (the room's backdrop) comes first.
  struct Walk {
    std::vector<Picture>& out;
    Camera* main;
    // view is null until an enabled canvas is met and is then passed down. Images without one are
    // left out, and a nested canvas keeps the outer view.
    void visit(SceneObject& o, const glm::mat3* view) {
      if (!o.active_self()) return;  // not drawn when the scene shows
      glm::mat3 own_view;
      for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (auto* canvas = dynamic_cast<Canvas*>(comp); canvas && !view && canvas->enabled()) {
          Camera* cam = canvas->camera_if_set();
          // Without a camera nothing under this canvas can be placed, so the whole branch is
          // skipped.
          if (!cam) return;
          canvas->follow_camera();  // placed now as it will be when enabled
          own_view = cam->world_to_screen_matrix();
          // Points at a local of this visit, which outlives the visits to the children below.
          view = &own_view;
        } else if (auto* image = dynamic_cast<Image*>(comp); image && view && image->enabled() && image->sprite) {
          const Transform& t = o.transform();
          out.push_back({image->sprite, *view * flatten(t.local_to_world()), t.size(), t.pivot(), image->fill_amount(),
                         image->preserve_aspect});
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(comp); sr && main && sr->enabled() && sr->sprite) {
          glm::mat3 flip(1.0f);
          // Mirrors about the origin, which is the sprite's centre because of the 0.5 pivot, so
          // the picture stays in place.
          flip[0][0] = sr->flip_x ? -1.0f : 1.0f;
          flip[1][1] = sr->flip_y ? -1.0f : 1.0f;
          out.push_back({sr->sprite, main->world_to_screen_matrix() * flatten(o.transform().local_to_world()) * flip,
                         sr->local_size(), {0.5f, 0.5f}, 1.0f, false});
        }
      }
      for (SceneObject* child : o.transform().children()) visit(*child, view);
    }
  } walk{pictures, main};
  for (SceneObject* r : roots) walk.visit(*r, nullptr);
  return pictures;
}

void Warmup::frame(Renderer& renderer, const std::vector<SceneObject*>& roots) {
  if (roots.empty()) {
    // Forgetting the roots makes the same scene start afresh if it is held again.
    roots_.clear();
    pictures_.clear();
    return;
  }
  // Same roots in the same order means the work in progress continues.
  const bool same = roots.size() == roots_.size() &&
                    std::equal(roots.begin(), roots.end(), roots_.begin(),
                               [](SceneObject* a, const Ref<SceneObject>& b) { return b.get() == a; });
  if (!same) collect(roots);
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds_per_frame);
  while (next_ < pictures_.size() && bytes_ < budget_bytes) {
    // next_ advances before the work, so the next call resumes with the following picture.
    const Picture& p = pictures_[next_++];
    bytes_ += renderer.warm(p.sprite, p.local_to_screen, p.size, p.pivot, p.fill, p.preserve);
    // Checked after the work, so each call with pictures and budget left handles at least one,
    // even if it alone overruns the time.
    if (Clock::now() >= until) break;
  }
}

}  // namespace engine::ui::detail
