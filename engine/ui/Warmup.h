#pragma once
// Rasterises the pictures of a scene that is loaded but not yet shown (an asynchronous load held
// at 0.9 behind a loading screen), at the sizes they will be drawn, a few milliseconds a frame and
// within a memory budget, so the first frame of that scene finds them in the texture cache.

#include <cstddef>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace engine {
class Renderer;
}

namespace engine::ui::detail {

class Warmup {
 public:
  // Bytes of new textures one scene may warm.
  static constexpr std::size_t budget_bytes = 48u << 20;
  // Main-thread time a frame may spend on it.
  static constexpr double seconds_per_frame = 0.004;

  // Called once a frame: warms pictures of `roots` (a held scene; empty when there is none).
  void frame(Renderer& renderer, const std::vector<SceneObject*>& roots);
  std::size_t warmed_bytes() const { return bytes_; }

  // Queues the pictures of `roots` (a scene just built) on the renderer's prefetch worker, in
  // painter's order and within the budget, so its first frame finds them made or being made.
  static void prefetch(Renderer& renderer, const std::vector<SceneObject*>& roots);

 private:
  struct Picture {
    Sprite sprite;
    glm::mat3 local_to_screen{1.0f};
    glm::vec2 size{0, 0}, pivot{0.5f, 0.5f};
    float fill = 1.0f;
    bool preserve = false;
  };
  // What `roots` draw, in painter's order of each tree, at their drawn places.
  static std::vector<Picture> pictures_of(const std::vector<SceneObject*>& roots);
  void collect(const std::vector<SceneObject*>& roots);

  std::vector<Ref<SceneObject>> roots_;  // the scene the list below was made for
  std::vector<Picture> pictures_;
  std::size_t next_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace engine::ui::detail
