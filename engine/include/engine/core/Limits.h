#pragma once
// Every limit the program sets on data that comes from outside it (content files, scripts, the
// --config document, downloads, remote settings, files in the data folder). Readers refuse
// anything beyond these with one line; nothing beyond them reaches a library that might assert,
// overflow or take unbounded memory. docs/ARCHITECTURE.md ("Outside data") lists them too.

#include <cstddef>
#include <cstdint>

namespace engine::limits {

// Arrays and objects nested inside each other in any JSON document (the deepest content file
// nests 19).
inline constexpr int json_depth = 64;
// Bytes of one JSON document or file (the largest content file is 180 KB).
inline constexpr std::size_t json_bytes = 8u << 20;
// Text values fetched from remote settings and kept in the stored settings (ad identifiers are
// under 100 characters): a longer one is refused with a warning and the stored value kept.
inline constexpr std::size_t remote_identifier_bytes = 4096;
// Objects built from one scene or template file, children included (the saloon holds 290).
inline constexpr std::size_t scene_objects = 20000;

// Sprite bitmaps (PNG and the like): each side and the decoded pixel count, read from the file
// header before anything is decoded (4096 x 4096 RGBA is 64 MiB).
inline constexpr int sprite_side = 8192;
inline constexpr std::int64_t sprite_pixels = 4096ll * 4096ll;
// SVG sprites: the native size (viewBox or width/height) on each side, in SVG units.
inline constexpr float svg_side_min = 0.01f;
inline constexpr float svg_side_max = 16384.f;

// Input scripts: screen coordinates (pixels, the frame is 1920 x 1080) and seconds of a wait
// or a drag (an hour, as long as a headless run without a bound plays).
inline constexpr double script_coordinate = 100000.0;
inline constexpr double script_seconds = 3600.0;

// Positions handed to Box2D, in world units (a screen of 1920 pixels is about 18 world units);
// beyond this float precision is too coarse for a ray or a body to mean anything.
inline constexpr float physics_coordinate = 1.0e5f;

}  // namespace engine::limits
