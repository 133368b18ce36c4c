#include "game/crosspromo/PromoFiles.h"

#include <system_error>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "services/Runtime.h"

namespace game::crosspromo {

std::filesystem::path data_folder() { return services::current().config().data_dir; }

bool write_file_atomic(const std::filesystem::path& file, const void* bytes, std::size_t size, std::string& error,
                       const FileCheck& check) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return engine::files::replace(file, bytes, size, error, check);
}

std::optional<std::vector<std::uint8_t>> read_bytes_file(const std::filesystem::path& file, std::size_t max_bytes) {
  engine::files::ReadResult r = engine::files::read_capped(file, max_bytes);
  if (r.status == engine::files::ReadStatus::error) engine::log::errorf("Cached file: {}", r.error);
  if (!r.ok()) return std::nullopt;
  return std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.end());
}

std::optional<std::string> read_text_file(const std::filesystem::path& file, std::size_t max_bytes) {
  engine::files::ReadResult r = engine::files::read_capped(file, max_bytes);
  if (r.status == engine::files::ReadStatus::error) engine::log::errorf("Cached file: {}", r.error);
  if (!r.ok()) return std::nullopt;
  return std::move(r.bytes);
}

bool file_exists(const std::filesystem::path& file) {
  // A link is not a cached file: moved aside, so that nothing (the video player included) opens
  // its target, and the file is fetched again.
  if (!engine::files::move_link_aside(file)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec));
}

bool delete_file(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);  // a link is removed itself, never its target
  return !std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

}  // namespace game::crosspromo
