#pragma once
// Where an achievement notification goes: the first of a few spots on its canvas at which it hides
// nothing that can be pressed (buttons, draggable items), so a child can always reach the Claim
// button, a prop or a star while notifications come and go.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"

namespace game {

struct ScreenRect {
  glm::vec2 min{0.f}, max{0.f};
  float overlap(const ScreenRect& o) const;  // shared area in square pixels
};

// The screen rect of an element's rect (or of a world object's collider); nullopt when no camera shows it.
std::optional<ScreenRect> screen_rect_of(const engine::SceneObject& o);
// Screen rects of everything active that a press can reach: interactable buttons with a
// raycast-target graphic and draggable items, leaving out `except` and its children.
std::vector<ScreenRect> pressable_rects(const engine::SceneObject* except = nullptr);
// Moves `note` (local position in its parent) to the first candidate spot, starting with its placed
// spot `home`, that overlaps no pressable rect; when none is clear, to the one that hides least.
void place_clear_of_pressables(engine::SceneObject& note, glm::vec2 home);

}  // namespace game
