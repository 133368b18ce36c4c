/*
 * A press moves the tool to the pointer plus offset, then tests that point against the world box
 * of "rct1" and copies the mask if it lies inside. The offset comes from OnMouseDowns, a separate
 * entry point, and stays in use for later presses until that is called again; before the first
 * call it is zero. The move event is raised on a press whether or not a mark was left.
 */
#include "game/interaction/MarkingTool.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

namespace {

// The world box of what draws `o`: a world sprite, or the rect of a user-interface picture.
engine::ui::WorldBounds drawn_bounds(const engine::SceneObject& o) {
  if (auto* r = o.get_component<engine::ui::SpriteRenderer>()) {
    if (auto b = r->bounds()) return *b;
    throw std::runtime_error("'" + o.name() + "' has no sprite");
  }
  if (o.get_component<engine::ui::Graphic>() && o.transform().has_rect()) {
    const glm::vec2 size = o.transform().size(), pivot = o.transform().pivot();
    // Local corners measured from the pivot: size 4 by 2 with pivot (0.25, 0.5) gives lo (-1, -1)
    // and hi (3, 1).
    const glm::vec2 lo = -pivot * size, hi = (glm::vec2(1.f) - pivot) * size;
    const std::array<glm::vec2, 4> corners{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    // Starts inside out, so the first corner sets both min and max.
    engine::ui::WorldBounds b{glm::vec2(std::numeric_limits<float>::max()),
                              glm::vec2(std::numeric_limits<float>::lowest())};
    for (glm::vec2 c : corners) {
      // All four corners are transformed because under rotation any of them can be the extreme;
      // the result is the upright box around the turned rect.
      const glm::vec2 w(o.transform().transform_point({c, 0.f}));
      b.min = glm::min(b.min, w);
      b.max = glm::max(b.max, w);
    }
    return b;
  }
  throw std::runtime_error("'" + o.name() + "' has no renderer");
}

}  // namespace

void MarkingTool::reflect(engine::TypeBuilder<MarkingTool>& t) {
  t.field("ActionDownEvent", &MarkingTool::ActionDownEvent)
      .field("ActionMoveEvent", &MarkingTool::ActionMoveEvent)
      .field("ActionUpEvent", &MarkingTool::ActionUpEvent)
      .field("mask", &MarkingTool::mask);
  t.op("OnMouseDowns", &MarkingTool::OnMouseDowns);
}

// Changes a setting of the shared input, not just of this tool.
void MarkingTool::start() { engine::Input::set_multi_touch_enabled(false); }

glm::vec3 MarkingTool::pointer_world() const {
  const glm::vec2 m = engine::Input::mouse_position();
  return screen_to_world({m.x, m.y, screenPoint.z});
}

void MarkingTool::on_mouse_down() {
  const glm::vec3 at = pointer_world() + offset;
  transform().set_position(at);
  engine::SceneObject* target = engine::SceneObject::find("rct1");
  // By now the tool has already moved, but no mark is made and no event raised.
  if (!target) throw std::runtime_error("no object named \"rct1\"");
  const engine::ui::WorldBounds b = drawn_bounds(*target);
  // Strict comparisons: a point exactly on the edge leaves no mark.
  if (at.x > b.min.x && at.x < b.max.x && at.y > b.min.y && at.y < b.max.y) leave_mark();
  ActionMoveEvent.invoke();
}

void MarkingTool::leave_mark() {
  // The mark lies where the template lies, beside it: inside a room that scrolls it moves with the
  // room, and a template kept hidden in the scene gives marks that show.
  engine::SceneObject& mark = *engine::instantiate(*mask, mask->transform().parent());
  mark.set_active(true);
}

void MarkingTool::on_mouse_up() {
  engine::Input::set_cursor_visible(true);
  ActionUpEvent.invoke();
}

void MarkingTool::OnMouseDowns() {
  offset = transform().position() - pointer_world();
  ActionDownEvent.invoke();
}

}  // namespace game
