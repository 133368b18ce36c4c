#pragma once
// Small file helpers of the desktop services: every failure is logged and reported as false.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace services::files {

// Appends `value` as one compact JSON line to `path`, creating its folder; false (logged) on failure.
bool append_json_line(const std::filesystem::path& path, const nlohmann::json& value);

// Replaces `path` with `text` through a temporary file and a rename, so a crash never leaves half a file.
bool write_atomically(const std::filesystem::path& path, std::string_view text);

// The whole file, or nullopt when it does not exist (`missing` true) or cannot be read (logged).
std::optional<std::string> read_text(const std::filesystem::path& path, bool* missing = nullptr);

// Renames a damaged file to "<stem>.corrupt-<n><ext>" beside it so its data is kept; returns the new path.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path);

}  // namespace services::files
