#pragma once
// Checks what a child can press in the scene as it stands now, and reports each fault as one line
// "<scene>: '<object>' <reason>".
//
// Pressable are: every interactable button (its area is the union of the raycast-target graphics
// that lead to it), every carried item (a moving body with a box collider and an image) and every
// collider that reacts to a press of its own (the eating scene's bite targets). Things wholly off
// the frame (the room scrolled away) and full-screen catchers (a panel's backdrop) are left out.
// For everything else on the frame:
//  - a press at its centre reaches it: nothing in front takes the press, and carried items and bite
//    targets have an enabled collider that the physics finds first there. The fixed overlay is
//    pressed at the centre of its rect, which must lie on the frame; what scrolls with the room at
//    the centre of its part on the frame, and it must lie inside the room's content;
//  - it is at least 96 design px in both directions;
//  - no two overlap (a button and the buttons inside it aside; the flying star crosses everything
//    on purpose; with a panel open, only things that move together);
//  - no spot where a hidden star may appear (children of "StarSpots1" / "StarSpots2", at the size
//    of "HiddenStar1" / "HiddenStar2") lies over one;
//  - every name in `required` is found and pressable;
//  - with `panel` named, that panel is the top open Modal and nothing outside it is reached.
// Call it in each state the room can be in: both scroll ends, doors closed, panels open.

#include <set>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr float min_pressable_px = 96.f;

struct PressableRules {
  // Objects that must be pressable in this state: a prop disabled, hidden or moved off the frame is
  // reported even when nothing else would notice it.
  std::vector<std::string> required;
  // Objects left out in this state; the caller says why (list buttons waiting under their toggle).
  std::vector<std::string> ignored;
  // A panel lies over the room on purpose: what it hides is left out (not reported as covered),
  // and the star spots, which lie under it, are not checked.
  bool panel_open = false;
  // The name of the panel that is open: nothing outside it may answer a press (the top bar
  // included), and it must hold the screen as the top open Modal.
  std::string panel = {};
};

// One line per problem; empty when the scene passes.
std::vector<std::string> pressable_problems(const PressableRules& rules = {});

// A room test's use of the check over the states it brings the room into, with the layout faults
// of the content that are known and wait for their fix (each a part of a problem line).
class PressableExpectations {
 public:
  explicit PressableExpectations(std::vector<std::string> known = {}) : known_(std::move(known)) {}
  // Fails the running test once per problem now, naming `state`; known faults are left out.
  void expect_clean(const char* state, const PressableRules& rules = {});
  // Fails once per known fault that no state showed: it is mended, and its entry must go.
  void expect_every_known_fault_seen() const;

 private:
  std::vector<std::string> known_;
  std::set<std::string> seen_;
};

}  // namespace testing_support
