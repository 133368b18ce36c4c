#include "engine/render/FontPath.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

extern char** environ;

namespace engine::render_detail {
namespace {

constexpr const char* fallback_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs the fixed command `fc-match -f %{file} "DejaVu Sans"` and returns what it prints.
std::string ask_fontconfig() {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);  // nothing else of ours
  char arg0[] = "fc-match", arg1[] = "-f", arg2[] = "%{file}", arg3[] = "DejaVu Sans";
  char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  std::string out;
  if (rc == 0) {
    char buf[512];
    ssize_t n = 0;
    // Read to the end (so the child never blocks on a full pipe), keeping a sane amount.
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0 && out.size() < 4096) out.append(buf, static_cast<std::size_t>(n));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  close(pipe_fds[0]);
  return out;
}

}  // namespace

std::filesystem::path default_font_path(const std::filesystem::path& content_root) {
  std::error_code shipped_ec;
  if (const auto shipped = content_root / content_font; std::filesystem::is_regular_file(shipped, shipped_ec))
    return shipped;
  // Asked once a process and shared by every runtime: fonts do not move while the game plays.
  static const std::filesystem::path path = [] {
    // The package's own path first: asking fontconfig spawns fc-match, which can take a tenth
    // of a second at start-up while it builds its cache.
    std::error_code exists_ec;
    if (std::filesystem::is_regular_file(fallback_font, exists_ec)) return std::filesystem::path(fallback_font);
    std::string found = ask_fontconfig();
    while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
    std::error_code ec;
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return std::filesystem::path(found);
    return std::filesystem::path(fallback_font);
  }();
  return path;
}

}  // namespace engine::render_detail
