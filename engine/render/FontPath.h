#pragma once
// Where the UI font lives on this machine.

#include <filesystem>

namespace engine::render_detail {

// DejaVu Sans at the Debian package's path when it is there, else as fontconfig knows it (asked
// through `fc-match`, spawned without a shell); looked up once. The result may not exist when
// neither is installed.
std::filesystem::path default_font_path();

}  // namespace engine::render_detail
