/*
 * Appends to, replaces, reads and sets aside files for the services. Both writers first make the
 * parent folder with ensure_parent(), then write, flush and test the stream, so a write error
 * shows up as a failed call. The filesystem operations take an error_code, so their errors are
 * handled here instead of being thrown at the caller.
 */
#include "services/FileIo.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace services::files {
namespace {

bool ensure_parent(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  // A bare name such as "a.json" has no parent part, so there is no folder to create.
  if (parent.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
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
    // Indent -1 keeps the value on one line, and line breaks inside strings are escaped, so one
    // record stays one line. The replace handler swaps invalid UTF-8 for U+FFFD where the default
    // would throw.
    line = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    engine::log::exception("append_json_line", e);
    return false;
  }
  line += '\n';
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) {
    engine::log::errorf("Cannot open {} for appending: {}", path.string(), std::strerror(errno));
    return false;
  }
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
  if (!out) {
    engine::log::errorf("Cannot write to {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  return true;
}

bool write_atomically(const std::filesystem::path& path, std::string_view text) {
  if (!ensure_parent(path)) return false;
  // The temporary sits beside the target, so the rename stays within one folder.
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    // Leaving this block closes the file before the rename, which Windows can refuse for an open
    // file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      engine::log::errorf("Cannot open {} for writing: {}", temp.string(), std::strerror(errno));
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      engine::log::errorf("Cannot write {}: {}", temp.string(), std::strerror(errno));
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    engine::log::errorf("Cannot replace {}: {}", path.string(), ec.message());
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

std::optional<std::string> read_text(const std::filesystem::path& path, bool* missing) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  // A failed lookup is not reported as missing, so a caller can tell an absent file from one that
  // could not be examined.
  if (missing) *missing = !exists && !ec;
  if (!exists) {
    if (ec) engine::log::errorf("Cannot look for {}: {}", path.string(), ec.message());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::log::errorf("Cannot open {} for reading: {}", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    engine::log::errorf("Cannot read {}", path.string());
    return std::nullopt;
  }
  return text.str();
}

std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path target = path.parent_path() /
        (path.stem().string() + ".corrupt-" + std::to_string(n) + path.extension().string());
    std::error_code ec;
    // A rename can replace an existing file, so taken names are skipped: for notifications.json
    // with notifications.corrupt-1.json present, n = 2 gives notifications.corrupt-2.json. After n
    // = 999 the function gives up.
    if (std::filesystem::exists(target, ec)) continue;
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
