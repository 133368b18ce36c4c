#include "engine/core/DataFile.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::files {
namespace {

namespace fs = std::filesystem;

std::string errno_text(int e) { return std::generic_category().message(e); }

// open(2) that retries on EINTR; flags always carry O_NOFOLLOW and O_CLOEXEC.
int open_nofollow(const fs::path& path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool write_all(int fd, const char* p, std::size_t left, int& err) {
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// After an open refused with ELOOP: when the name is a link, move it aside. True when the name
// is now free for a fresh file.
bool cleared_link(const fs::path& path) { return is_link(path) && move_link_aside(path); }

}  // namespace

bool is_link(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool move_link_aside(const fs::path& path) {
  if (!is_link(path)) return true;
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const fs::path target = path.string() + ".link-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (::rename(path.c_str(), target.c_str()) != 0) {
      log::errorf("{} is a symbolic link and cannot be moved aside ({}); it is left alone", path.string(),
                  errno_text(errno));
      return false;
    }
    log::warningf("{} is a symbolic link, not a file; moved it to {} without following it", path.string(),
                  target.string());
    return true;
  }
  log::errorf("{} is a symbolic link and cannot be moved aside (too many earlier ones); it is left alone",
              path.string());
  return false;
}

ReadResult read_capped(const fs::path& path, std::size_t max_bytes, Links links) {
  ReadResult r;
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It does not change reads of a file.
  int fd;
  if (links == Links::follow) {
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
  } else {
    fd = open_nofollow(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0 && errno == ELOOP && cleared_link(path)) return r;  // a link reads as no file
  }
  if (fd < 0) {
    if (errno == ENOENT) return r;
    r.status = ReadStatus::error;
    r.error = "cannot open " + path.string() + ": " + errno_text(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.status = ReadStatus::error;
    r.error = path.string() + " is not a regular file";
    ::close(fd);
    return r;
  }
  r.size = static_cast<std::uint64_t>(st.st_size);
  if (r.size > max_bytes) {
    r.status = ReadStatus::too_large;
    r.error = path.string() + " holds " + std::to_string(st.st_size) + " bytes, more than the " +
              std::to_string(max_bytes) + " allowed";
    ::close(fd);
    return r;
  }
  // One byte more than the cap shows a file that grew while being read.
  const std::size_t limit = max_bytes == SIZE_MAX ? max_bytes : max_bytes + 1;
  std::size_t capacity = std::min<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, limit);
  std::string& out = r.bytes;
  out.resize(capacity);
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (out.size() >= limit) break;
      out.resize(std::min(limit, std::max<std::size_t>(out.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = ReadStatus::error;
      r.error = "cannot read " + path.string() + ": " + errno_text(errno);
      r.bytes.clear();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > max_bytes) {
    r.status = ReadStatus::too_large;
    r.size = got;
    r.error = path.string() + " grew past the " + std::to_string(max_bytes) + " bytes allowed while being read";
    r.bytes.clear();
    return r;
  }
  out.resize(got);
  r.status = ReadStatus::ok;
  return r;
}

bool append(const fs::path& path, std::string_view bytes, std::string& error) {
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK;
  int fd = open_nofollow(path, flags, 0644);
  if (fd < 0 && errno == ELOOP && cleared_link(path)) fd = open_nofollow(path, flags, 0644);
  if (fd < 0) {
    error = "cannot open " + path.string() + " for appending: " + errno_text(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path.string() + " is not a regular file";
    ::close(fd);
    return false;
  }
  int err = 0;
  const bool written = write_all(fd, bytes.data(), bytes.size(), err);
  if (::close(fd) != 0 && written) err = errno;
  if (!written || err != 0) {
    error = "cannot write to " + path.string() + ": " + errno_text(err);
    return false;
  }
  return true;
}

int create_temporary(const fs::path& path, fs::path& temp, std::string& error) {
  static std::atomic<unsigned> sequence{0};  // names only: shared by every runtime
  const std::string stem = path.string() + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = stem + std::to_string(sequence.fetch_add(1));
    const int fd = open_nofollow(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = "cannot create " + temp.string() + ": " + errno_text(errno);
      return -1;
    }
  }
  error = "cannot create a temporary file beside " + path.string() + ": every name tried is taken";
  return -1;
}

bool replace(const fs::path& path, const void* bytes, std::size_t size, std::string& error,
             const WrittenCheck& check) {
  // Renaming over a device, a pipe or a folder would replace the node itself (as root, even
  // /dev/null): only a regular file, a link or nothing is replaced.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    error = path.string() + " is not a regular file; it is left as it is";
    return false;
  }
  fs::path temp;
  const int fd = create_temporary(path, temp, error);
  if (fd < 0) return false;
  auto discard = [&](std::string why) {
    error = std::move(why);
    ::unlink(temp.c_str());
    return false;
  };
  int err = 0;
  if (!write_all(fd, static_cast<const char*>(bytes), size, err)) {
    ::close(fd);
    return discard("cannot write " + temp.string() + ": " + errno_text(err));
  }
  if (::fsync(fd) != 0) {
    err = errno;
    ::close(fd);
    return discard("cannot finish " + temp.string() + ": " + errno_text(err));
  }
  if (::close(fd) != 0) return discard("cannot finish " + temp.string() + ": " + errno_text(errno));
  if (check) {
    if (std::string why = check(temp); !why.empty()) return discard(std::move(why));
  }
  // rename(2) would replace a link at `path` itself, never its target; moving it aside first
  // keeps it for a look and says so in the log.
  move_link_aside(path);
  if (::rename(temp.c_str(), path.c_str()) != 0)
    return discard("cannot replace " + path.string() + ": " + errno_text(errno));
  return true;
}

}  // namespace engine::files
