#pragma once
// What a child can press in the running scene, as screen rectangles (design pixels, y up): every
// active button with a graphic that takes presses, every carried item (its own moving body, box
// collider and image) and every collider that reacts to a press of its own (the bite targets).

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace testing_support {

struct ScreenRect {
  glm::vec2 min{0.f}, max{0.f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool overlaps(const ScreenRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool on_screen() const { return max.x > 0 && min.x < 1920 && max.y > 0 && min.y < 1080; }
};

struct Pressable {
  const engine::SceneObject* object = nullptr;
  std::string name;
  ScreenRect rect;
  bool carried = false;  // an item that moves (its rect is where it rests now)
};

// The screen rect of a user-interface element's rect, or of a world object's box collider.
ScreenRect screen_rect(const engine::SceneObject& o);
std::vector<Pressable> pressables();

}  // namespace testing_support
