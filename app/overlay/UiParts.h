#pragma once
// Small builders for the overlay's scene objects: rect elements, images and texts made in code.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace overlay {

// Layer "Unsaved" of the build list: the game's layout memory leaves objects on it alone, so the
// overlay's code-made objects never become stored positions.
inline constexpr int unsaved_layer = 8;

// A child of `parent` on unsaved_layer with a rect of `size` centred at `position` (parent's units).
engine::SceneObject& make_element(std::string name, engine::SceneObject& parent, glm::vec2 position, glm::vec2 size);
// A plain-colour image on `o`; `takes_presses` makes it a raycast target.
engine::ui::Image& add_image(engine::SceneObject& o, engine::Color color, bool takes_presses);
// A text on `o` that never takes presses.
engine::ui::Text& add_text(engine::SceneObject& o, engine::Color color, float font_size, engine::ui::Alignment alignment);

// Moves and sizes a rect, touching the transform only when a value changes (a change marks the
// subtree for recomputation).
void place_rect(engine::SceneObject& o, glm::vec2 position, glm::vec2 size);
// set_active, only when the state changes (so hooks run only on real changes).
void set_shown(engine::SceneObject* o, bool on);
// Assigns the text only when it differs (no new string when it is the same).
void set_text(engine::ui::Text* t, std::string_view value);
// Assigns the colour only when it differs.
void set_color(engine::ui::Graphic* g, engine::Color color);

}  // namespace overlay
