#pragma once
// Where the UI font lives on this machine.

#include <filesystem>

namespace engine::render_detail {

// DejaVu Sans as fontconfig knows it (asked through `fc-match`, spawned without a shell), else
// the Debian package's path; looked up once. The result may not exist when neither is installed.
std::filesystem::path default_font_path();

}  // namespace engine::render_detail
