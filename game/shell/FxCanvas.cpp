/*
 * Keeps a canvas alive across scene changes and refits it to the current scene every frame. start
 * makes the object persistent, update finds the camera and particle object again, and play uses
 * whichever particle object was found last.
 */
#include "game/shell/FxCanvas.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {
constexpr float particles_delay = 0.2f;
constexpr int first_scaled_build_index = 2;  // the selection and every scene after it
}  // namespace

engine::ui::Camera* main_camera_object_camera() {
  engine::SceneObject* o = engine::SceneObject::find_with_tag("MainCamera");
  return o ? o->get_component<engine::ui::Camera>() : nullptr;
}

void FxCanvas::reflect(engine::TypeBuilder<FxCanvas>& t) {
  t.field("cam", &FxCanvas::cam).field("particles", &FxCanvas::particles);
  t.op("play", &FxCanvas::play).op("w8", &FxCanvas::w8);
}

void FxCanvas::start() { engine::dont_destroy_on_load(&object()); }

void FxCanvas::update() {
  // A failed search leaves the old Ref in place; w8 tests it, so play does nothing if the object
  // is gone.
  if (engine::SceneObject* p = engine::SceneObject::find("particles")) particles = p;
  cam = main_camera_object_camera();
  object().get<engine::ui::Canvas>().world_camera = cam;
  if (object().transform().child_count() == 0) return;
  // Build index 1 gives scale 0, which hides the child while it stays active; index 2 gives half
  // size.
  engine::Transform& first = object().transform().children().front()->transform();
  // z stays 1: a flat z scale would make the child's matrix singular for its own children.
  if (engine::SceneManager::active_build_index() >= first_scaled_build_index) first.set_local_scale({0.5f, 0.5f, 1.f});
  else first.set_local_scale({0, 0, 0});
}

void FxCanvas::play() { invoke("w8", particles_delay); }

void FxCanvas::w8() {
  if (engine::SceneObject* p = particles.get()) p->get<engine::ParticleSystem>().play();
}

}  // namespace game
