#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Ui.h"

#include "DrawList.h"
#include "Warmup.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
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
}

void prepare_frame() {
  LayoutGroup::rebuild_all();
  Canvas::follow_all_cameras();
}

void render_frame(Renderer& r) {
  static detail::DrawList list;
  static bool warned = false;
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
    for (; next < list.entries.size() && list.entries[next].camera == static_cast<int>(cam); ++next) {
      const detail::DrawEntry& e = list.entries[next];
      if (e.graphic) {
        e.graphic->draw(r, e.local_to_screen);
      } else if (e.sprite) {
        r.draw_sprite(e.sprite->sprite, e.local_to_screen, e.sprite->local_size(), {0.5f, 0.5f}, e.sprite->color);
      }
    }
    // Particles (smoke, water, bubbles) show above what this camera drew: the main camera only.
    if (camera == Camera::main()) {
      const glm::mat3 world_to_screen = camera->world_to_screen_matrix();
      for (const ParticleSystem* ps : ParticleSystem::all())
        if (ps->is_active_and_enabled()) ps->draw(r, world_to_screen);
    }
  }
  r.end_frame();
}

void warm_held_scene(Renderer& r) {
  static detail::Warmup warmup;
  warmup.frame(r, SceneManager::held_scene_roots());
}

}  // namespace engine::ui
