#pragma once
// What a frame draws, in drawing order, so that rendering and press tests agree on what lies on top.
//
// Order: cameras by depth; per camera, by sorting order (canvases, overriding elements, world
// sprites), then farther from the camera first, then hierarchy order; inside a canvas, the
// painter's order of its tree.

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace engine::ui {
class Camera;
class Graphic;
class SpriteRenderer;
}  // namespace engine::ui

namespace engine::ui::detail {

struct DrawEntry {
  Graphic* graphic = nullptr;         // a UI element, or
  SpriteRenderer* sprite = nullptr;   // a world sprite
  glm::mat3 local_to_screen{1.0f};
  int camera = 0;                     // index into DrawList::cameras
  int order = 0;
  float distance = 0;
  std::uint64_t batch = 0;
  int sequence = 0;
};

struct DrawList {
  std::vector<Camera*> cameras;  // active cameras by depth
  std::vector<DrawEntry> entries;
};

// Rebuilds `out` from the live scene. Raw pointers are valid until the scene changes.
void build_draw_list(DrawList& out);
// The topmost raycast-target graphic containing `screen`; nullptr when none.
Graphic* hit_test(const DrawList& list, glm::vec2 screen);

}  // namespace engine::ui::detail
