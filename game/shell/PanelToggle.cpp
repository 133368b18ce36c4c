/*
 * Lets buttons switch the object that carries this behaviour on or off through two registered
 * operations.
 */
#include "game/shell/PanelToggle.h"

#include "engine/core/SceneObject.h"

namespace game {

void PanelToggle::reflect(engine::TypeBuilder<PanelToggle>& t) { t.op("Show", &PanelToggle::Show).op("Hide", &PanelToggle::Hide); }

void PanelToggle::Show() { object().set_active(true); }

void PanelToggle::Hide() { object().set_active(false); }

}  // namespace game
