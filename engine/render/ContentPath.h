#pragma once
// Turns a content-relative asset path into a file path, refusing any path that could leave the
// content folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::render_detail {

// root / relative, or nothing when `relative` is empty, absolute, holds a NUL or a ".." part, or
// reaches outside `root` through a symbolic link.
std::optional<std::filesystem::path> resolve_content_path(const std::filesystem::path& root,
                                                          std::string_view relative);

}  // namespace engine::render_detail
