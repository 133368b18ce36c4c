#pragma once
// Files of the promo caches: all in the data folder, under names made from fixed prefixes and
// item positions only (nothing from a download ever names a file). Replacing a file writes it
// aside and renames it over the old one, so a process killed mid-write leaves the old file whole.
// Files are opened as engine/core/DataFile.h does: never through a link at their own name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game::crosspromo {

// Caps on downloaded media: bytes of a file, pixels a side of a picture (a video's picture limit
// is the engine's: 1920 x 1080).
inline constexpr std::size_t max_picture_bytes = 4 * 1024 * 1024;
inline constexpr int max_picture_side = 2048;
inline constexpr std::size_t max_video_bytes = 16 * 1024 * 1024;

// The application's persistent data folder.
std::filesystem::path data_folder();

// Checks a written file before it replaces the old one: empty when fine, else why it is refused.
using FileCheck = std::function<std::string(const std::filesystem::path& written)>;
// Writes `bytes` to `file` atomically; false (and `error`) when it cannot or `check` refuses it
// (the old file then stays as it was).
bool write_file_atomic(const std::filesystem::path& file, const void* bytes, std::size_t size, std::string& error,
                       const FileCheck& check = {});
// The whole file as text, or nullopt when it is missing, unreadable (an error line) or larger than
// `max_bytes` (refused before anything is read).
std::optional<std::string> read_text_file(const std::filesystem::path& file, std::size_t max_bytes);
std::optional<std::vector<std::uint8_t>> read_bytes_file(const std::filesystem::path& file, std::size_t max_bytes);
// True for a regular file; a link there is moved aside (one warning) and reads as no file.
bool file_exists(const std::filesystem::path& file);
// Deletes the file if it is there; true when it is gone.
bool delete_file(const std::filesystem::path& file);

}  // namespace game::crosspromo
