/*
 * Keeps the window's place in a small JSON file and guards the data folder with a lock file.
 * Loading checks the type of each field and the range of each number, so the caller gets a whole
 * place or none. Saving writes a temporary file first, so a failed write leaves the stored place
 * as it was. The lock lasts as long as its descriptor stays open in per-runtime state, from
 * lock_data_dir until release_data_lock or the end of that state.
 */
#include "engine/app/WindowPlace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

constexpr const char* place_file = "window.json";
constexpr std::size_t max_place_bytes = 4096;

// Reads at most `limit` bytes of a regular file, not following a link; nullopt when absent.
std::optional<std::string> read_small_file(const std::filesystem::path& file, std::size_t limit, bool& too_large) {
  too_large = false;
  // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from hanging on a pipe that
  // has no writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    // Checked after each chunk, so memory stays bounded. With a limit of 4096, four full reads
    // still pass and one more byte trips it.
    if (text.size() > limit) {
      too_large = true;
      break;
    }
  }
  ::close(fd);
  return text;
}

// The descriptor that holds the data folder's lock; dropping the runtime lets the lock go.
struct DataLock {
  // -1 means nothing is held; 0 is a valid descriptor, so release() tests for below zero.
  int fd = -1;
  DataLock() = default;
  // A copy would close the same descriptor a second time.
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  ~DataLock() { release(); }
  void release() {
    if (fd < 0) return;
    ::close(fd);  // closing the last descriptor drops the lock
    fd = -1;
  }
};

PerRuntime<DataLock> data_lock;

}  // namespace

std::optional<WindowPlace> load_window_place(const std::filesystem::path& data_dir) {
  const std::filesystem::path file = data_dir / place_file;
  bool too_large = false;
  const std::optional<std::string> text = read_small_file(file, max_place_bytes, too_large);
  if (!text) return std::nullopt;
  const auto refuse = [&](const std::string& why) -> std::optional<WindowPlace> {
    log::warningf("{} is damaged ({}): the window opens at its default place", file.string(), why);
    return std::nullopt;
  };
  if (too_large) return refuse("larger than " + std::to_string(max_place_bytes) + " bytes");
  // With exceptions off, broken JSON gives a discarded value, which the object test below refuses.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) return refuse("not a JSON object");
  WindowPlace p;
  const auto whole = [&](const char* key, int lo, int hi, int& out) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    // Compared as long long before narrowing, so 5000000000 is refused and not cut down to some
    // other int.
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  };
  if (!whole("x", -65536, 65536, p.x) || !whole("y", -65536, 65536, p.y) || !whole("width", 64, 16384, p.width) ||
      !whole("height", 64, 16384, p.height))
    return refuse("x, y, width and height must be whole numbers in range");
  const auto fs = doc.find("fullscreen");
  if (fs == doc.end() || !fs->is_boolean()) return refuse("fullscreen must be true or false");
  p.fullscreen = fs->get<bool>();
  return p;
}

bool save_window_place(const std::filesystem::path& data_dir, const WindowPlace& p) {
  const std::filesystem::path file = data_dir / place_file;
  const std::filesystem::path temp = data_dir / (std::string(place_file) + ".new");
  const std::string text = nlohmann::json{{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height},
                                          {"fullscreen", p.fullscreen}}
                               .dump() +
                           "\n";
  // O_TRUNC clears what an interrupted save may have left under this name.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The close stands first in the condition so that it runs even after a failed write; its own
  // error also fails the save.
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    log::warningf("The window's place cannot be kept in {}", file.string());
    return false;
  }
  return true;
}

bool lock_data_dir(const std::filesystem::path& data_dir) {
  // flock ties a lock to the opened file, so a second call in the same process would otherwise
  // find its own earlier lock and report the folder as busy.
  release_data_lock();
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  const std::filesystem::path file = data_dir / "playrooms.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // nothing to lock with; the settings store reports an unusable folder
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before the close, which may overwrite errno.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return !busy;
  }
  data_lock->fd = fd;
  return true;
}

void release_data_lock() {
  if (DataLock* lock = data_lock.find()) lock->release();
}

}  // namespace engine
