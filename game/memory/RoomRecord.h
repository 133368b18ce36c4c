#pragma once
// A room as the child left it, as data: how far it is scrolled; for each character and movable prop where it stands
// (parent, place, turn, size, order among its siblings), how its body rests, which of its
// children show (a character's pose, a food's bites), its picture, and whether it is still in
// the character panel; which of them the child has done away with (the bin swallowed them); plus
// the remembered values of props (Remembered.h). Objects are named by their path in the scene as
// it loads ("Canvas/Room/cup", "#2" for the third sibling of a name).
//
// Stored as one JSON document per room, with a version; `parse_room_record` refuses anything
// that is not a whole, well-formed document of a version it knows, so a room is restored from a
// whole state or not at all.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/memory/Remembered.h"

namespace game::memory {

inline constexpr int room_record_version = 1;

struct ObjectRecord {
  std::string id;      // path of the object in the scene as it loaded
  std::string parent;  // path of its parent then
  int sibling = 0;
  glm::vec3 position{0.f}, rotation{0.f}, scale{1.f};  // local; rotation in degrees
  std::optional<glm::vec2> size;                      // rect size, when it has a rect
  bool active = true;
  float gravity = 1.f;
  bool simulated = true;
  bool trigger = false;
  bool in_panel = false;          // still carries the panel's marker
  std::uint32_t children = 0;     // bit i: child i shows (the first 32)
  std::uint32_t pose_children = 0;  // a character's seated pose: bit i, its child i shows (first 2)
  std::string sprite;             // content path of its picture, empty when none
  friend bool operator==(const ObjectRecord&, const ObjectRecord&) = default;
};

struct PropRecord {
  std::string id;    // path of the object
  std::string type;  // the component's registered name
  PropState state;
  friend bool operator==(const PropRecord&, const PropRecord&) = default;
};

struct RoomRecord {
  std::optional<float> scroll;  // the room's horizontal scroll (0 left end, 1 right end)
  std::vector<ObjectRecord> objects;
  // Paths of kept objects that are no more (swallowed by the bin): they stay gone. Written only
  // when there are any, and read as none when missing, so records without it keep their meaning.
  std::vector<std::string> gone;
  std::vector<PropRecord> props;
  friend bool operator==(const RoomRecord&, const RoomRecord&) = default;
};

// How far two records may differ and still be the same room. The default is rounding;
// `places_aside` compares only what is not a place (parents, poses, pictures, props' values).
struct Tolerance {
  float position = 1e-4f, angle = 1e-3f, size = 1e-3f, scroll = 1e-4f;
};
inline constexpr float any_amount = std::numeric_limits<float>::infinity();
inline constexpr Tolerance places_aside{any_amount, any_amount, any_amount, any_amount};

bool same_room(const RoomRecord& a, const RoomRecord& b, const Tolerance& tolerance = {});

// What tells them apart first, for a log line ("" when same_room).
std::string first_difference(const RoomRecord& a, const RoomRecord& b);

std::string to_json(const RoomRecord& record);
// nullopt with `error` set (one line) when `text` is not a whole room record.
std::optional<RoomRecord> parse_room_record(std::string_view text, std::string& error);

}  // namespace game::memory
