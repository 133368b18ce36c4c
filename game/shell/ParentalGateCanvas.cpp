/*
 * Keeps its object alive across scene loads and, on every update, fetches the main camera again,
 * so the canvas follows whichever camera is current.
 */
#include "game/shell/ParentalGateCanvas.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/shell/FxCanvas.h"

namespace game {

void ParentalGateCanvas::reflect(engine::TypeBuilder<ParentalGateCanvas>& t) { t.field("cam", &ParentalGateCanvas::cam); }

void ParentalGateCanvas::start() { engine::dont_destroy_on_load(&object()); }

void ParentalGateCanvas::update() {
  cam = main_camera_object_camera();
  object().get<engine::ui::Canvas>().world_camera = cam;
}

}  // namespace game
