#pragma once
// Helpers of the room-memory tests: a room reached as the game reaches it, a child's moves in it
// through the input queue (characters onto seats, props across the floor), a description of
// every character and movable prop to compare, and a restart of the game on the same data folder.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "GameHarness.h"

namespace memory_test {

// How one character or prop stands: enough to tell "as the child left it" from anything else.
struct Standing {
  std::string parent;
  glm::vec3 position{0.f};  // world
  glm::vec3 in_room{0.f};   // in the frame of the room's scrolling content (world for the overlay)
  float turn = 0.f;
  unsigned children = 0;    // which children show (a character's pose)
  bool active = true;
  bool in_panel = false;
  std::string sprite;
};
// Name of the object (with "#n" for a repeated name, in hierarchy order of its first look) -> how it stands.
using Room = std::multimap<std::string, Standing>;

// Loads the splash, then `room`, and lets it settle.
void enter_room(testing_support::GameHarness& h, const std::string& room);
// Leaves for the selection and comes back.
void leave_and_return(testing_support::GameHarness& h, const std::string& room);
// Closes the game's state and settings and starts again on the same data folder, in `room`.
void restart_in(testing_support::GameHarness& h, const std::string& room);

// Every draggable object of the active scene, active or not.
Room describe();
// One line per difference (empty when the same within `tolerance` world units).
// `scrolled_alike` off compares places in the room's own frame, whatever its scroll.
std::vector<std::string> differences(const Room& a, const Room& b, float tolerance = 0.02f, bool scrolled_alike = true);

// Swipes the room until `o` is well inside the frame; its screen point then, nullopt when it stays out.
std::optional<glm::vec2> bring_into_view(testing_support::GameHarness& h, engine::SceneObject& o);

// What the child did: seats `characters` characters from the panel on the seats in view and
// drags `props` props to new places on the floor. Returns how many of each it managed.
struct Played {
  int seated = 0;
  int moved = 0;
};
Played seat_and_move(testing_support::GameHarness& h, int characters, int props);

}  // namespace memory_test
