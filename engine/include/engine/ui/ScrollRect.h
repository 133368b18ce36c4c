#pragma once
// A scroll view: dragging inside it moves `content` within the viewport, with inertia after the
// release and elastic ends. `horizontal` / `vertical` switch each axis; a drag while an axis is
// off does not move the content along it (the press is still the scroll view's, not a click).

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/ui/Fields.h"

namespace engine::ui {

enum class MovementType { unrestricted, elastic, clamped };

class ScrollRect : public Behaviour {
 public:
  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // empty: this object's own rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movement_type = MovementType::elastic;
  float elasticity = 0.1f;          // seconds to spring back from beyond an end
  bool inertia = true;
  float deceleration_rate = 0.135f; // velocity kept after one second
  Event<glm::vec2> on_value_changed;  // once a frame in which the content moved

  // 0 shows the left / bottom end, 1 the right / top end.
  glm::vec2 normalized_position() const;
  void set_normalized_position(glm::vec2 position);
  float horizontal_normalized_position() const { return normalized_position().x; }
  void set_horizontal_normalized_position(float x);
  // Content speed in its parent's units a second.
  glm::vec2 velocity() const { return velocity_; }
  void stop_movement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  // Event system side: a drag at screen points. begin_drag is false when no drag can start.
  bool begin_drag(glm::vec2 screen);
  void drag(glm::vec2 screen);
  void end_drag(glm::vec2 screen);

  static void reflect(TypeBuilder<ScrollRect>& t);
  void on_loaded() override;
  void late_update() override;
  void on_disable() override;

 private:
  struct Box {
    glm::vec2 min{0, 0}, max{0, 0};
    glm::vec2 size() const { return max - min; }
  };
  bool bounds(Box& view, Box& content) const;
  glm::vec2 offset(const Box& view, const Box& content, glm::vec2 delta) const;
  glm::vec2 content_position() const;
  void set_content_position(glm::vec2 p);
  bool cursor(glm::vec2 screen, glm::vec2& local) const;
  void set_axis_normalized(int axis, float value);

  bool dragging_ = false;
  glm::vec2 velocity_{0, 0};
  glm::vec2 start_cursor_{0, 0}, start_position_{0, 0};
  glm::vec2 previous_position_{0, 0};
  bool has_previous_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::MovementType> {
  using M = engine::ui::MovementType;
  static constexpr std::array<std::pair<M, std::string_view>, 3> values{
      {{M::unrestricted, "unrestricted"}, {M::elastic, "elastic"}, {M::clamped, "clamped"}}};
};
