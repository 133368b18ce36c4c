#pragma once
// Where the game's window was when the last windowed run ended (window.json in the data
// folder), and the lock that keeps a second game off a data folder in use.

#include <filesystem>
#include <optional>

namespace engine {

struct WindowPlace {
  int x = 0, y = 0;           // top-left corner, screen points
  int width = 1280, height = 720;  // the windowed size (kept while in full screen)
  bool fullscreen = false;
  bool operator==(const WindowPlace&) const = default;
};

// The stored place; nullopt (one warning line when the file exists but is damaged) otherwise.
std::optional<WindowPlace> load_window_place(const std::filesystem::path& data_dir);
// Writes it beside the old one and renames it over it; false after one warning line.
bool save_window_place(const std::filesystem::path& data_dir, const WindowPlace& place);

// Holds an exclusive lock on `data_dir` for the life of the runtime (or until release_data_lock).
// False when another process holds it; a folder that cannot be locked at all counts as free.
bool lock_data_dir(const std::filesystem::path& data_dir);
void release_data_lock();

}  // namespace engine
