/*
 * Scrolls a content object behind a viewport by moving its local position. Dragging places the
 * content from the cursor and leaves a velocity behind; late_update then coasts or springs back,
 * measures the speed of a drag in progress and reports changes. Both work from bounds, which gives
 * the view and content boxes in one space, and offset, which tells how far the content must move
 * to cover the view again.
 */
#include "engine/ui/ScrollRect.h"

// Positions are the content's local x and y; bounds are boxes in the content's parent space.

#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScreenSpace.h"

namespace engine::ui {
namespace {

// Turns an overshoot into a smaller one with the same sign that approaches view_size but never
// reaches it. An overshoot of 100 in a view of 200 gives 1 - 1/1.275, about 0.216, times 200:
// about 43.
float rubber_delta(float over, float view_size) {
  if (view_size <= 0) return 0;
  return (1.0f - 1.0f / ((std::fabs(over) * 0.55f / view_size) + 1.0f)) * view_size * (over < 0 ? -1.0f : 1.0f);
}

// Moves current towards target like a critically damped spring and updates velocity in place, so
// the caller must hand the same velocity back on the next step. The polynomial in decay
// approximates exp(-x). The minimum smooth_time keeps an elasticity of 0 from dividing by zero.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True once the step has passed the target from either side: stop there instead of swinging
  // back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// Transforms all four corners, since under rotation any of them may be the outermost.
void box_of(const glm::mat4& to_space, const Transform& t, glm::vec2& lo_out, glm::vec2& hi_out) {
  const glm::vec2 lo = -t.pivot() * t.size(), hi = lo + t.size();
  const glm::mat4 m = to_space * t.local_to_world();
  lo_out = glm::vec2(INFINITY);
  hi_out = glm::vec2(-INFINITY);
  for (const glm::vec2 c : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
    const glm::vec2 p(m * glm::vec4(c, 0, 1));
    lo_out = glm::min(lo_out, p);
    hi_out = glm::max(hi_out, p);
  }
}

}  // namespace

void ScrollRect::reflect(TypeBuilder<ScrollRect>& t) {
  t.field("content", &ScrollRect::content);
  t.field("viewport", &ScrollRect::viewport);
  t.field("horizontal", &ScrollRect::horizontal);
  t.field("vertical", &ScrollRect::vertical);
  t.field("movement_type", &ScrollRect::movement_type);
  t.field("elasticity", &ScrollRect::elasticity);
  t.field("inertia", &ScrollRect::inertia);
  t.field("deceleration_rate", &ScrollRect::deceleration_rate);
  t.field("on_value_changed", &ScrollRect::on_value_changed);
  t.op("set_horizontal_normalized_position", &ScrollRect::set_horizontal_normalized_position);
  t.op("stop_movement", &ScrollRect::stop_movement);
}

void ScrollRect::on_loaded() {
  if (!(elasticity >= 0) || !std::isfinite(elasticity)) throw std::invalid_argument("elasticity must be at least 0");
  if (!(deceleration_rate >= 0 && deceleration_rate <= 1))
    throw std::invalid_argument("deceleration_rate must be from 0 to 1");
}

// Returns false without content. A missing viewport falls back to this object's own rect.
bool ScrollRect::bounds(Box& view, Box& box) const {
  const SceneObject* c = content.get();
  if (!c) return false;
  const SceneObject* v = viewport.get() ? viewport.get() : &object();
  const glm::mat4 to_space = c->parent() ? c->parent()->transform().world_to_local() : glm::mat4(1.0f);
  box_of(to_space, v->transform(), view.min, view.max);
  box_of(to_space, c->transform(), box.min, box.max);
  // Content smaller than the view counts as the view's size, grown around its pivot.
  const glm::vec2 excess = view.size() - box.size();
  // With a view 300 high, content 100 high and pivot 1, the excess of 200 all goes below, so the
  // content rests at the top. The box is thus never smaller than the view.
  const glm::vec2 pivot = c->transform().pivot();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      box.min[a] -= excess[a] * pivot[a];
      box.max[a] += excess[a] * (1 - pivot[a]);
    }
  return true;
}

// Correction that closes a gap between content and view after the content moves by delta. With the
// view at 0 to 100 and the content at 10 to 210, min_offset is -10, which brings the low edges
// together. Disabled axes and unrestricted movement give 0.
glm::vec2 ScrollRect::offset(const Box& view, const Box& box, glm::vec2 delta) const {
  glm::vec2 out(0, 0);
  if (movement_type == MovementType::unrestricted) return out;
  const bool axis_on[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axis_on[a]) continue;
    const float lo = box.min[a] + delta[a], hi = box.max[a] + delta[a];
    const float min_offset = view.min[a] - lo, max_offset = view.max[a] - hi;
    if (min_offset < -0.001f) out[a] = min_offset;
    else if (max_offset > 0.001f) out[a] = max_offset;
  }
  return out;
}

glm::vec2 ScrollRect::content_position() const {
  const SceneObject* c = content.get();
  return c ? glm::vec2(c->transform().local_position()) : glm::vec2(0, 0);
}

void ScrollRect::set_content_position(glm::vec2 p) {
  SceneObject* c = content.get();
  if (!c) return;
  const glm::vec3 now = c->transform().local_position();
  // A disabled axis keeps its present coordinate, whatever the caller asked for.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != glm::vec2(now)) c->transform().set_local_position({p, now.z});
}

// Measured in the parent's space, because the content's own space would shift under the cursor as
// it is dragged.
bool ScrollRect::cursor(glm::vec2 screen, glm::vec2& local) const {
  const SceneObject* c = content.get();
  if (!c || !c->parent()) return false;
  const auto p = screen_to_local(*c->parent(), screen);
  if (!p) return false;
  local = *p;
  return true;
}

// Remembers where cursor and content started. drag works from these two and not from the previous
// step, so rounding and edge corrections don't add up.
bool ScrollRect::begin_drag(glm::vec2 screen) {
  if (!is_active_and_enabled() || !cursor(screen, start_cursor_)) return false;
  start_position_ = content_position();
  velocity_ = {0, 0};
  dragging_ = true;
  return true;
}

void ScrollRect::drag(glm::vec2 screen) {
  glm::vec2 local;
  Box view, box;
  if (!dragging_ || !cursor(screen, local) || !bounds(view, box)) return;
  glm::vec2 p = start_position_ + (local - start_cursor_);
  // The boxes show the content where it is now, so the delta is taken from its current position
  // and not from the start.
  const glm::vec2 off = offset(view, box, p - content_position());
  p += off;
  // Adding off has put the content at the edge; this lets it stick out again by the reduced
  // amount.
  if (movement_type == MovementType::elastic)
    for (int a = 0; a < 2; ++a)
      if (off[a] != 0) p[a] -= rubber_delta(off[a], view.size()[a]);
  set_content_position(p);
}

// The velocity stays, so that late_update can let the content coast.
void ScrollRect::end_drag(glm::vec2) { dragging_ = false; }

void ScrollRect::on_disable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::late_update() {
  Box view, box;
  if (!bounds(view, box)) return;
  const float dt = Time::unscaled_delta_time();
  const bool axis_on[2] = {horizontal, vertical};
  // Guards the division by dt further down.
  if (dt > 0) {
    const glm::vec2 off = offset(view, box, {0, 0});
    if (!dragging_ && (off != glm::vec2(0, 0) || velocity_ != glm::vec2(0, 0))) {
      glm::vec2 p = content_position();
      for (int a = 0; a < 2; ++a) {
        if (!axis_on[a]) {
          velocity_[a] = 0;
        } else if (movement_type == MovementType::elastic && off[a] != 0) {
          // A copy, because smooth_damp needs a float reference to update.
          float speed = velocity_[a];
          p[a] = smooth_damp(p[a], p[a] + off[a], speed, elasticity, dt);
          velocity_[a] = std::fabs(speed) < 1 ? 0 : speed;
        } else if (inertia) {
          // The rate is the share of speed left after one second, whatever the frame rate: 0.25
          // with dt 0.5 halves the speed.
          velocity_[a] *= std::pow(deceleration_rate, dt);
          if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
          p[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0;
        }
      }
      // Done after the move, so that coasting ends exactly at the edge.
      if (movement_type == MovementType::clamped) p += offset(view, box, p - content_position());
      set_content_position(p);
    }
    if (dragging_ && inertia && has_previous_) {
      const glm::vec2 v = (content_position() - previous_position_) / dt;
      // Blends towards the measured speed to even out jerky input: 20% at dt 0.02, all of it from
      // dt 0.1 up.
      velocity_ += (v - velocity_) * std::min(1.0f, dt * 10);
    }
  }
  const glm::vec2 now = content_position();
  // Compares with the last call's position, so moves made by drag or by other code are reported
  // too. The first call just records it.
  if (has_previous_ && now != previous_position_) on_value_changed.invoke(normalized_position());
  previous_position_ = now;
  has_previous_ = true;
}

// 0 when the low edges meet, 1 when the high edges meet. A view at 0 to 100 over content at -50 to
// 250 hides 200, of which 50 lies below: 0.25. With nothing hidden there is no range to divide by,
// and the result is 0 or 1.
glm::vec2 ScrollRect::normalized_position() const {
  Box view, box;
  if (!bounds(view, box)) return {0, 0};
  glm::vec2 out;
  for (int a = 0; a < 2; ++a) {
    const float hidden = box.size()[a] - view.size()[a];
    out[a] = hidden > 0.001f ? (view.min[a] - box.min[a]) / hidden : (view.min[a] > box.min[a] + 0.001f ? 1.0f : 0.0f);
  }
  return out;
}

void ScrollRect::set_axis_normalized(int axis, float value) {
  Box view, box;
  SceneObject* c = content.get();
  if (!std::isfinite(value) || !c || !bounds(view, box)) return;
  const float hidden = box.size()[axis] - view.size()[axis];
  // Inverse of normalized_position: finds where the content's low edge must be, then shifts the
  // position by the difference. The value isn't clamped.
  const float target_min = view.min[axis] - value * hidden;
  glm::vec3 p = c->transform().local_position();
  const float next = p[axis] + target_min - box.min[axis];
  if (std::fabs(next - p[axis]) <= 0.01f) return;
  p[axis] = next;
  c->transform().set_local_position(p);
  // Otherwise earlier coasting would carry the content away from the place just set.
  velocity_[axis] = 0;
}

void ScrollRect::set_normalized_position(glm::vec2 position) {
  set_axis_normalized(0, position.x);
  set_axis_normalized(1, position.y);
}

void ScrollRect::set_horizontal_normalized_position(float x) { set_axis_normalized(0, x); }

}  // namespace engine::ui
