#pragma once
// Log lines of the whole program: "<level> <message>", level one of info, warning, error.
// Lines go to stderr, to the --log file when one is set, and to every live Capture.

#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine::log {

enum class Level { info, warning, error };

const char* level_name(Level level);

void write(Level level, std::string_view message);
inline void info(std::string_view message) { write(Level::info, message); }
inline void warning(std::string_view message) { write(Level::warning, message); }
inline void error(std::string_view message) { write(Level::error, message); }

// An exception line (error level): "Exception in <context>: <what>".
void exception(std::string_view context, std::string_view what);
void exception(std::string_view context, const std::exception& e);

template <class... A> void infof(fmt::format_string<A...> f, A&&... a) { info(fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void warningf(fmt::format_string<A...> f, A&&... a) { warning(fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void errorf(fmt::format_string<A...> f, A&&... a) { error(fmt::format(f, std::forward<A>(a)...)); }

// Appends every later line to `path`; returns false (and logs an error) when it cannot be opened.
bool set_file(const std::filesystem::path& path);
// Stops writing to stderr (tests that capture keep their output quiet), or starts again.
void set_console(bool on);

struct Line {
  Level level;
  std::string message;
};

// Collects every line written while it lives (tests read logs through it).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> lines() const;
  // True when a line of that level contains `text`.
  bool contains(Level level, std::string_view text) const;
  bool contains(std::string_view text) const;
  // Number of lines of that level containing `text` (every line when `text` is empty).
  int count(Level level, std::string_view text = {}) const;
  void clear();

 private:
  friend void write(Level, std::string_view);
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace engine::log
