#include "engine/render/ContentPath.h"

#include "engine/core/Project.h"

namespace engine::render_detail {

std::optional<std::filesystem::path> resolve_content_path(const std::filesystem::path& root,
                                                          std::string_view relative) {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
  // Backslashes count as separators too, so "..\\x" cannot slip through on any platform.
  if (relative.front() == '/' || relative.front() == '\\') return std::nullopt;
  const std::filesystem::path p(relative);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return std::nullopt;
    start = end + 1;
  }
  // A symbolic link inside the folder may point anywhere: what it reaches must be inside too.
  if (!inside_folder(root, root / p)) return std::nullopt;
  return root / p;
}

}  // namespace engine::render_detail
