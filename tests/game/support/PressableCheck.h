#pragma once
// Checks what a child can press in the scene as it stands now: every reachable button must be at
// least 96 design px in both directions, and no two reachable buttons that move together (both in
// the room's scrolling content, or both in the fixed overlay) may overlap: a tap would hit the
// wrong one. A button's area is the union of the raycast-target graphics that lead to it; a
// button is reachable when the topmost element at its area's centre leads to it (one under an open
// panel is not). Full-screen buttons (a panel's backdrop, a tap-anywhere screen) are left out.
// Usable by every room: call it in the states the room can be in (scrolled, panels open, doors closed).

#include <string>
#include <vector>

namespace testing_support {

inline constexpr float min_pressable_px = 96.f;

// One line per problem, naming the objects; empty when the scene passes.
std::vector<std::string> pressable_problems();

}  // namespace testing_support
