/*
 * Reads, replaces and deletes the cache files. A replacement is written to a ".part" file beside
 * the target, flushed, optionally checked, and only then renamed over the target; the failures
 * handled on the way fill `error` and remove the part file. Reads are capped by size and report
 * failure as nullopt.
 */
#include "game/crosspromo/PromoFiles.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "services/Runtime.h"

namespace game::crosspromo {

std::filesystem::path data_folder() { return services::current().config().data_dir; }

bool write_file_atomic(const std::filesystem::path& file, const void* bytes, std::size_t size, std::string& error,
                       const FileCheck& check) {
  std::error_code ec;
  // An error here is not examined: if the folder is really absent, the open below fails and
  // reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path part = file.string() + ".part";
  // O_TRUNC drops whatever an interrupted earlier write left in the part file.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + part.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  const auto* p = static_cast<const char*>(bytes);
  std::size_t left = size;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The message is built before close and remove, which may change errno.
      error = "cannot write " + part.string() + ": " + std::generic_category().message(errno);
      ::close(fd);
      std::filesystem::remove(part, ec);
      return false;
    }
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Flushed before the rename; otherwise a power loss could leave the final name on a file whose
  // bytes never reached storage.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = "cannot finish " + part.string() + ": " + std::generic_category().message(errno);
    std::filesystem::remove(part, ec);
    return false;
  }
  if (check) {
    if (std::string why = check(part); !why.empty()) {
      error = why;
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  // Both names are in the same folder, so this is a plain rename that replaces the old file in one
  // step.
  std::filesystem::rename(part, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> read_bytes_file(const std::filesystem::path& file, std::size_t max_bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > max_bytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and gives an empty vector, which is not the same as nullopt.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

std::optional<std::string> read_text_file(const std::filesystem::path& file, std::size_t max_bytes) {
  auto bytes = read_bytes_file(file, max_bytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool file_exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

bool delete_file(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  // Judged by what is left on disk, so deleting a file that was never there also gives true.
  return !file_exists(file);
}

}  // namespace game::crosspromo
