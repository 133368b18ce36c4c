#include "PressableCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/rewards/NotificationPlacement.h"

namespace testing_support {

namespace {

engine::ui::Button* leads_to(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (auto* b = p->get_component<engine::ui::Button>(); b && b->is_active_and_enabled()) return b;
  return nullptr;
}

// What moves together: the scroll view a button lies in (a room's scrolling content), or none for
// the fixed overlay. Buttons of different groups slide past each other; the front one takes the tap.
const engine::SceneObject* group_of(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = o.parent(); p; p = p->parent())
    if (p->get_component<engine::ui::ScrollRect>()) return p;
  return nullptr;
}

struct Area {
  engine::ui::Button* button = nullptr;
  game::ScreenRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
};

}  // namespace

std::vector<std::string> pressable_problems() {
  std::map<engine::ui::Button*, Area> areas;
  engine::World::get().for_each_active([&](engine::SceneObject* o) {
    auto* g = o->get_component<engine::ui::Graphic>();
    if (!g || !g->is_active_and_enabled() || !g->raycast_target) return true;
    engine::ui::Button* b = leads_to(*o);
    if (!b || !b->is_interactable()) return true;
    const auto r = game::screen_rect_of(*o);
    if (!r || r->max.x - r->min.x <= 0.5f || r->max.y - r->min.y <= 0.5f) return true;  // squashed away
    Area& a = areas[b];
    a.button = b;
    a.rect.min = glm::min(a.rect.min, r->min);
    a.rect.max = glm::max(a.rect.max, r->max);
    return true;
  });
  const game::ScreenRect frame{{0, 0}, {1920, 1080}};
  std::vector<Area> reachable;
  for (auto& [b, a] : areas) {
    const float area = (a.rect.max.x - a.rect.min.x) * (a.rect.max.y - a.rect.min.y);
    if (frame.overlap(a.rect) < 1.f) continue;                  // off screen (the room scrolled away)
    if (frame.overlap(a.rect) >= 0.9f * 1920.f * 1080.f) continue;  // a full-screen catcher
    game::ScreenRect seen{glm::max(a.rect.min, frame.min), glm::min(a.rect.max, frame.max)};
    engine::ui::Graphic* top = engine::ui::EventSystem::raycast((seen.min + seen.max) * 0.5f);
    if (!top || leads_to(top->object()) != b) continue;       // covered by something in front
    (void)area;
    reachable.push_back(a);
  }
  std::vector<std::string> problems;
  const auto name = [](const Area& a) { return a.button->object().name(); };
  for (const Area& a : reachable) {
    const glm::vec2 size = a.rect.max - a.rect.min;
    if (size.x + 0.5f < min_pressable_px || size.y + 0.5f < min_pressable_px)
      problems.push_back(fmt::format("'{}' is {:.0f} x {:.0f} px, under {:.0f} px", name(a), size.x, size.y, min_pressable_px));
  }
  for (std::size_t i = 0; i < reachable.size(); ++i)
    for (std::size_t j = i + 1; j < reachable.size(); ++j) {
      const engine::SceneObject& a = reachable[i].button->object();
      const engine::SceneObject& b = reachable[j].button->object();
      if (a.transform().is_child_of(b) || b.transform().is_child_of(a)) continue;
      if (group_of(a) != group_of(b)) continue;
      if (a.compare_tag("flying_star") || b.compare_tag("flying_star")) continue;  // a moving target crosses everything
      const float shared = reachable[i].rect.overlap(reachable[j].rect);
      if (shared > 1.f)
        problems.push_back(fmt::format("'{}' and '{}' overlap by {:.0f} square px", name(reachable[i]), name(reachable[j]), shared));
    }
  return problems;
}

}  // namespace testing_support
