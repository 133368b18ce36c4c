#pragma once
// Shared set-up of the harnesses: quiet logs (lines are still formatted, so their code runs) and
// a scratch folder per process.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline void quiet() {
  static const bool done = [] {
    engine::log::set_console(false);
    return true;
  }();
  (void)done;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An empty folder of this process, made once and emptied on every call.
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("playrooms-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  return dir;
}

}  // namespace fuzz
