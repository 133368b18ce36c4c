/*
 * Wraps the engine's file primitives in calls that return a plain success value or an optional,
 * logging the reason for a failure here. Both writers first make sure the parent folder exists and
 * give up if it cannot be created.
 */
#include "services/FileIo.h"

#include <system_error>

#include "engine/core/DataFile.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"

namespace services::files {
namespace {

bool ensure_parent(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  // For a folder that already exists create_directories returns false without an error, so only ec
  // tells a failure.
  if (ec) {
    engine::log::errorf("Cannot create the folder {}: {}", parent.string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace

bool append_json_line(const std::filesystem::path& path, const nlohmann::json& value) {
  if (!ensure_parent(path)) return false;
  std::string line;
  try {
    // No indentation, plus JSON's escaping of newlines inside strings, keeps the value on one
    // line; the replace handler swaps invalid UTF-8 for U+FFFD where the default would throw.
    line = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    engine::log::exception("append_json_line", e);
    return false;
  }
  line += '\n';
  std::string error;
  if (!engine::files::append(path, line, error)) {
    engine::log::errorf("Cannot append a line: {}", error);
    return false;
  }
  return true;
}

bool write_atomically(const std::filesystem::path& path, std::string_view text) {
  if (!ensure_parent(path)) return false;
  std::string error;
  if (!engine::files::replace(path, text.data(), text.size(), error)) {
    engine::log::errorf("Cannot save {}: {}", path.string(), error);
    return false;
  }
  return true;
}

std::optional<std::string> read_text(const std::filesystem::path& path, bool* missing) {
  engine::files::ReadResult r = engine::files::read_capped(path, engine::limits::json_bytes);
  if (missing) *missing = r.status == engine::files::ReadStatus::missing;
  if (r.ok()) return std::move(r.bytes);
  // A missing file is not logged; the caller can tell it apart through the missing flag.
  if (r.status != engine::files::ReadStatus::missing) engine::log::errorf("Cannot read a file: {}", r.error);
  return std::nullopt;
}

std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path target = path.parent_path() /
        (path.stem().string() + ".corrupt-" + std::to_string(n) + path.extension().string());
    std::error_code ec;
    // A rename could replace an existing file, so a taken name, even a dangling link, is skipped:
    // with notes.corrupt-1.json present, notes.json becomes notes.corrupt-2.json.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
    std::filesystem::rename(path, target, ec);
    if (ec) {
      engine::log::errorf("Cannot move {} aside: {}", path.string(), ec.message());
      return std::nullopt;
    }
    return target;
  }
  engine::log::errorf("Cannot move {} aside: too many earlier copies", path.string());
  return std::nullopt;
}

}  // namespace services::files
