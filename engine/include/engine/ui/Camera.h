#pragma once
// An orthographic camera looking along z. The screen is the logical frame: 1920 x 1080 pixels,
// origin bottom left, y up; the camera's position is the screen centre.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Registry.h"
#include "engine/render/Color.h"
#include "engine/ui/Fields.h"

namespace engine::ui {

enum class ClearFlags { solid_color, nothing };

class Camera : public Behaviour {
 public:
  // The first active, enabled camera on an object tagged "MainCamera"; nullptr when there is none.
  static Camera* main();

  // Half the screen's height in world units (default 5, so 108 pixels per world unit).
  float orthographic_size() const { return orthographic_size_; }
  // Ignores (and logs) a size that is not above 0.
  void set_orthographic_size(float half_height);
  float pixels_per_unit() const;

  // World point to screen pixels; z of the result is the distance in front of the camera.
  glm::vec3 world_to_screen(glm::vec3 world) const;
  // Screen pixels to a world point; `screen.z` is the distance in front of the camera.
  glm::vec3 screen_to_world(glm::vec3 screen) const;
  // The 2D part of world_to_screen (x, y only).
  glm::mat3 world_to_screen_matrix() const;

  Color background_color{0.19f, 0.30f, 0.47f, 1.0f};
  ClearFlags clear_flags = ClearFlags::solid_color;
  float depth = 0;        // cameras draw in increasing depth
  int culling_mask = -1;  // layers of world sprites it draws

  static void reflect(TypeBuilder<Camera>& t);
  void on_loaded() override;

 private:
  float orthographic_size_ = 5.0f;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ClearFlags> {
  static constexpr std::array<std::pair<engine::ui::ClearFlags, std::string_view>, 2> values{
      {{engine::ui::ClearFlags::solid_color, "solid_color"}, {engine::ui::ClearFlags::nothing, "nothing"}}};
};
