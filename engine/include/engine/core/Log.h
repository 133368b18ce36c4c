#pragma once
// Log lines of the whole program: "<level> <message>", level one of debug, info, warning, error.
// Lines at or above the shown level (info unless set) go to stderr and to the --log file, where
// each is stamped with wall time and game time. Every line, shown or not, reaches every live
// Capture. Safe to call from any thread.
//
// A line repeated word for word is shown its first few times within a minute of game time; the
// rest of that minute's repeats are counted and shown as one line when the minute is over:
// "<message> (57 more times in the last minute)". Debug lines are never held back.

#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine::log {

enum class Level { debug, info, warning, error };

const char* level_name(Level level);
// The level of a name ("debug", "info", "warning", "error"); nullopt for any other.
std::optional<Level> parse_level(std::string_view name);

void write(Level level, std::string_view message);
inline void debug(std::string_view message) { write(Level::debug, message); }
inline void info(std::string_view message) { write(Level::info, message); }
inline void warning(std::string_view message) { write(Level::warning, message); }
inline void error(std::string_view message) { write(Level::error, message); }

// An exception line (error level): "Exception in <context>: <what>".
void exception(std::string_view context, std::string_view what);
void exception(std::string_view context, const std::exception& e);

template <class... A> void debugf(fmt::format_string<A...> f, A&&... a) { debug(fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void infof(fmt::format_string<A...> f, A&&... a) { info(fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void warningf(fmt::format_string<A...> f, A&&... a) { warning(fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void errorf(fmt::format_string<A...> f, A&&... a) { error(fmt::format(f, std::forward<A>(a)...)); }

// Lines below `level` are not shown (stderr and the file); captures still get them.
void set_level(Level level);
Level shown_level();

// The game's clock in seconds (the engine sets it every frame): the stamp of file lines and the
// clock of the repeat rule, so that a headless run logs the same lines every time. A clock that
// goes back (a new run in the same process) ends every repeat count at once.
void set_game_time(double seconds);

// Appends every later line to `path` (opened close-on-exec): "<wall time> [<game time>] <level>
// <message>", wall time "YYYY-MM-DD HH:MM:SS.mmm" local, game time in seconds. Lines wait in
// memory until write_banner (or flush) so that the run's banner comes first. Returns false (and
// logs an error) when the file cannot be opened.
bool set_file(const std::filesystem::path& path);
// Starts the run in the file: "==== <title>, run started <wall time> ====", then one line
// "  <name>: <value>" a field, then the lines that waited for it. Without a file it does nothing.
void write_banner(std::string_view title, const std::vector<std::pair<std::string, std::string>>& fields);
// Shows the counts of the repeats held back so far and writes the lines still waiting for the
// banner. Runs by itself at exit.
void flush();
// Stops writing to stderr (tests that capture keep their output quiet), or starts again.
void set_console(bool on);

struct Line {
  Level level;
  std::string message;
};

// Collects every line written while it lives, of every level and each repeat (tests read logs
// through it). Of the lines written while an engine runtime is current, it takes those of the
// runtime that was current when it was made: two games side by side each keep their own log.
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
  // From now on takes the lines of the runtime current now instead (a test that starts its game
  // again in a fresh runtime keeps one log).
  void follow_current_runtime();

 private:
  friend void write(Level, std::string_view);
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  std::atomic<const void*> runtime_;  // the runtime whose lines it takes (null: every line)
};

}  // namespace engine::log
