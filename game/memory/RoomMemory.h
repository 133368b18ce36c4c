#pragma once
// Rooms remember what the child did. Every room scene (a scene with a drag-and-drop controller)
// is watched from two frame hooks: the input hook of its first frame names its objects as the
// scene built them; the late hook of that frame, once its behaviours have started, puts the
// room's stored record back (RoomSnapshot), before anything is drawn; afterwards, whenever what the
// child can change differs from what is stored and nothing is carried or still falling (or has
// been moving for 2 s), the whole room is stored as one record, committed with the frame.
// Records live in the settings' records table as "room/<scene name>".
//
// The grown-ups' switch "KeepRoomsAsLeft" (1 by default) turns restoring and saving off and on;
// off forgets nothing. `tidy_up_all_rooms` forgets every room's record (each room shows its first
// look next time). A record that cannot be used (damaged, or of a version this build does not
// know) is set aside as "room/<scene name>.set-aside" with one warning and the room starts fresh.

#include <string>
#include <string_view>

namespace game::memory {

inline constexpr const char* keep_rooms_key = "KeepRoomsAsLeft";
inline constexpr std::string_view record_prefix = "room/";
inline constexpr std::string_view set_aside_suffix = ".set-aside";

bool keeping_rooms();
void keep_rooms(bool on);
// Forgets the stored state of every room (and any set-aside one).
void tidy_up_all_rooms();
// Forgets the stored state of one room, so that the next time it is entered (a reload included)
// it shows its first look; the room on screen is not saved again before it is left.
void start_room_over(std::string_view scene);

std::string record_name(std::string_view scene);

// Installs the frame hooks (once per runtime; safe to call again).
void install_room_memory();

// What the hook did last (tests and benchmarks).
struct RoomMemoryStats {
  std::string room;          // scene being watched, empty outside rooms
  int restored_objects = 0;  // put back on entering it
  int restored_props = 0;
  int skipped = 0;
  bool restored_exactly = false;  // the room read back right after restoring equals its record
  int saves = 0;                  // records written since entering it
};
const RoomMemoryStats& room_memory_stats();

}  // namespace game::memory
