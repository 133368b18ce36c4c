#pragma once
// What a child can press in a room, where it is on screen, and the two rules it keeps: every
// pressable thing is at least 96 design pixels across and none lies over another.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenSpace.h"

namespace rooms_test {

struct Pressable {
  std::string name;
  glm::vec2 lo, hi;  // screen pixels
};

// The screen box of o's rect.
inline Pressable screen_box(const engine::SceneObject& o) {
  const glm::mat3 m = *engine::ui::local_to_screen(o);
  const glm::vec2 size = o.transform().size(), pivot = o.transform().pivot();
  Pressable p{o.name(), glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
    const glm::vec3 s = m * glm::vec3((c - pivot) * size, 1.f);
    p.lo = glm::min(p.lo, glm::vec2(s));
    p.hi = glm::max(p.hi, glm::vec2(s));
  }
  return p;
}

// Buttons and loose things (rigid bodies with a collider) under `room`, as they stand now.
inline std::vector<Pressable> pressables(const engine::SceneObject& room) {
  std::vector<Pressable> out;
  std::vector<const engine::SceneObject*> todo{&room};
  while (!todo.empty()) {
    const engine::SceneObject* o = todo.back();
    todo.pop_back();
    if (!o->active_in_hierarchy()) continue;
    const bool button = o->get_component<engine::ui::Button>() != nullptr;
    const bool loose = o->get_component<engine::Rigidbody2D>() != nullptr && o->get_component<engine::BoxCollider2D>() &&
                       !o->compare_tag("surface");
    if ((button || loose) && o->transform().has_rect()) out.push_back(screen_box(*o));
    for (const engine::SceneObject* c : o->transform().children()) todo.push_back(c);
  }
  return out;
}

inline void expect_pressable_layout(const std::vector<Pressable>& all) {
  for (const Pressable& p : all) {
    EXPECT_GE(std::min(p.hi.x - p.lo.x, p.hi.y - p.lo.y), 96.f - 0.5f) << p.name << " is too small to press";
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const Pressable &a = all[i], &b = all[j];
      const float ox = std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x);
      const float oy = std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y);
      EXPECT_FALSE(ox > 0.5f && oy > 0.5f) << a.name << " overlaps " << b.name;
    }
  }
}

}  // namespace rooms_test
