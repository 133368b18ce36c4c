#pragma once
// Small file helpers of the desktop services: every failure is logged and reported as false.
// Files are opened as engine/core/DataFile.h does: never through a link at their own name (a
// link found there is moved aside), close-on-exec.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace services::files {

// Appends `value` as one compact JSON line to `path`, creating its folder; false (logged) on failure.
bool append_json_line(const std::filesystem::path& path, const nlohmann::json& value);

// Replaces `path` with `text` through a new temporary file (unique name) and a rename, so a crash
// never leaves half a file.
bool write_atomically(const std::filesystem::path& path, std::string_view text);

// The whole file, or nullopt when it does not exist (`missing` true) or cannot be read (logged):
// a file over the JSON document cap (engine/core/Limits.h) is refused before anything is read.
std::optional<std::string> read_text(const std::filesystem::path& path, bool* missing = nullptr);

// Renames a damaged file to "<stem>.corrupt-<n><ext>" beside it so its data is kept; returns the new path.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path);

}  // namespace services::files
