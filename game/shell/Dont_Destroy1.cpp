/*
 * Keeps its canvas across scene changes and on each update gives it the tagged main camera, or
 * none when the lookup finds no camera.
 */
#include "game/shell/Dont_Destroy1.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/shell/Dont_Destroy.h"

namespace game {

void Dont_Destroy1::reflect(engine::TypeBuilder<Dont_Destroy1>& t) { t.field("cam", &Dont_Destroy1::cam); }

void Dont_Destroy1::start() { engine::dont_destroy_on_load(&object()); }

void Dont_Destroy1::update() {
  cam = main_camera_object_camera();
  object().get<engine::ui::Canvas>().world_camera = cam;
}

}  // namespace game
