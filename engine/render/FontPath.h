#pragma once
// Where the UI font lives on this machine.

#include <filesystem>

namespace engine::render_detail {

// Where the shipped font lies inside a content folder.
inline constexpr const char* content_font = "fonts/DejaVuSans.ttf";

// DejaVu Sans as shipped with the content (`content_root`/fonts/DejaVuSans.ttf), so an installed
// game finds it on any distribution. Without it (a source checkout), the machine's own: the Debian
// package's path when it is there, else as fontconfig knows it (asked through `fc-match`, spawned
// without a shell; looked up once). The result may not exist when none of them does.
std::filesystem::path default_font_path(const std::filesystem::path& content_root);

}  // namespace engine::render_detail
