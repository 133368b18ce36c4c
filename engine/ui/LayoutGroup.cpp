/*
 * Places the active children of a group one after another along its main axis and aligns them on
 * the cross axis, optionally resizing the group to fit them first. A group enters the per-type
 * instance list on construction; rebuild_all walks that list and runs rebuild on the enabled
 * groups, inner ones before outer ones. Sizes and positions are written only when they differ by
 * more than 1e-4, so a settled layout causes no writes.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "Instances.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

void LayoutGroup::reflect(TypeBuilder<LayoutGroup>& t) {
  t.field("direction", &LayoutGroup::direction);
  t.field("spacing", &LayoutGroup::spacing);
  t.field("padding", &LayoutGroup::padding);
  t.field("child_alignment", &LayoutGroup::child_alignment);
  t.field("fit_content", &LayoutGroup::fit_content);
  t.op("rebuild", &LayoutGroup::rebuild);
}

void LayoutGroup::on_enable() { rebuild(); }

void LayoutGroup::rebuild() {
  Transform& self = transform();
  const int main = direction == LayoutDirection::horizontal ? 0 : 1;
  const int cross = 1 - main;

  struct Item {
    Transform* t;
    glm::vec2 extent;  // size on the parent's axes (scale applied)
  };
  std::vector<Item> items;
  float total = 0;
  for (SceneObject* child : self.children()) {
    if (!child->active_self() || child->is_destroying()) continue;
    Transform& t = child->transform();
    const glm::vec3 s = t.local_scale();
    const glm::vec2 extent(std::fabs(t.size().x * s.x), std::fabs(t.size().y * s.y));
    items.push_back({&t, extent});
    total += extent[main];
  }
  // Spacing counts only the gaps between children: three items give two. The size check also keeps
  // the unsigned subtraction from wrapping when there are none.
  if (items.size() > 1) total += spacing * static_cast<float>(items.size() - 1);

  const float pad_lo[2] = {padding.left, padding.bottom};
  const float pad_hi[2] = {padding.right, padding.top};
  if (fit_content) {
    glm::vec2 size = self.size();
    const float wanted = total + pad_lo[main] + pad_hi[main];
    if (std::fabs(size[main] - wanted) > 1e-4f) {
      size[main] = wanted;
      self.set_size(size);
    }
  }
  // Must follow the fit above, since both corners come from the size just set. They are in local
  // space around the pivot: width 100, pivot 0.5 and padding 10 on both sides give x from -40 to
  // 40.
  const glm::vec2 lo = -self.pivot() * self.size() + glm::vec2(pad_lo[0], pad_lo[1]);
  const glm::vec2 hi = (glm::vec2(1) - self.pivot()) * self.size() - glm::vec2(pad_hi[0], pad_hi[1]);
  const glm::vec2 f = alignment_factors(child_alignment);
  // Negative when the children overflow. With that 80-wide span, items of 20 and 30 and spacing 5,
  // 25 is left over; a factor of 0.5 starts the row at -27.5 and ends it at 27.5.
  const float free_main = (hi[main] - lo[main]) - total;

  // Rows run left to right; columns top to bottom.
  float cursor = main == 0 ? lo[0] + free_main * f.x : hi[1] - free_main * (1 - f.y);
  for (const Item& it : items) {
    const glm::vec3 s = it.t->local_scale();
    // Where the pivot sits inside the drawn box (a mirrored axis flips it).
    const glm::vec2 pv(s.x < 0 ? 1 - it.t->pivot().x : it.t->pivot().x, s.y < 0 ? 1 - it.t->pivot().y : it.t->pivot().y);
    glm::vec3 p = it.t->local_position();
    float box_lo_main;
    if (main == 0) {
      box_lo_main = cursor;
      cursor += it.extent[0] + spacing;
    } else {
      box_lo_main = cursor - it.extent[1];
      cursor -= it.extent[1] + spacing;
    }
    const float box_lo_cross = lo[cross] + ((hi[cross] - lo[cross]) - it.extent[cross]) * f[cross];
    // The box's low corner is known by now, but a position names the pivot, so the pivot's offset
    // within the box is added.
    p[main] = box_lo_main + pv[main] * it.extent[main];
    p[cross] = box_lo_cross + pv[cross] * it.extent[cross];
    if (std::fabs(p.x - it.t->local_position().x) > 1e-4f || std::fabs(p.y - it.t->local_position().y) > 1e-4f)
      it.t->set_local_position(p);
  }
}

LayoutGroup::LayoutGroup() { detail::Instances<LayoutGroup>::add(this); }
LayoutGroup::~LayoutGroup() { detail::Instances<LayoutGroup>::remove(this); }

void LayoutGroup::rebuild_all() {
  // Inner groups first: deepest in the hierarchy first, so a group fitting its content sees
  // its children's final sizes.
  struct Entry {
    LayoutGroup* group;
    int depth;
  };
  static PerRuntime<std::vector<Entry>> active_slot;
  std::vector<Entry>& active = *active_slot;
  active.clear();
  for (LayoutGroup* g : detail::Instances<LayoutGroup>::all()) {
    if (!g->is_active_and_enabled() || g->object().is_destroying()) continue;
    int depth = 0;
    for (const SceneObject* o = g->object().parent(); o; o = o->parent()) ++depth;
    active.push_back({g, depth});
  }
  // Stable, so groups at equal depth keep their creation order.
  std::stable_sort(active.begin(), active.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  for (const Entry& e : active) e.group->rebuild();
}

}  // namespace engine::ui
