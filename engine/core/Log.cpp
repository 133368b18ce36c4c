/*
 * Sends log lines to stderr, to an optional file and to captures, behind one process-wide lock. A
 * line goes to matching captures first, then has to pass the level and the repeat rule before it
 * is shown. The repeat rule runs on game time, so set_game_time is what closes windows and brings
 * out the counts of held lines. After set_file, file lines wait in memory until write_banner,
 * flush or a full buffer releases them, which puts the banner at the top of a run.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <unordered_map>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"

namespace engine::log {
namespace {

constexpr double kRepeatWindow = 60.0;  // seconds of game time
constexpr int kRepeatsShown = 3;        // of the same line within a window
constexpr std::size_t kMostWaiting = 2000;  // lines held for a banner that does not come
constexpr std::size_t kMostTracked = 4096;  // distinct lines counted at once (a clock that stands still)

// Counts one distinct line during one window; a line that returns after its window has ended
// starts again from zero.
struct Repeat {
  double start = 0;  // game time of the window's first line
  int shown = 0;
  // Lines kept back since the window began; show_count reports them when it ends.
  int held = 0;
};

struct State {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  bool console_on = true;
  std::FILE* file = nullptr;
  bool waiting_for_banner = false;
  std::vector<std::string> waiting;  // file lines written before the banner
  double game_time = 0;
  std::unordered_map<std::string, Repeat> repeats;  // by level and message
  // Has an entry for each window opened in repeats, so the expired ones can be found at the front
  // without searching the map.
  std::deque<std::pair<double, std::string>> windows;  // (start, key), oldest first
  // Not owned: a capture adds itself when constructed and removes itself when destroyed, both
  // under the mutex.
  std::vector<Capture*> captures;
};

// Process-wide, never freed: the log is the process's output, written by background threads and
// by objects destroyed during exit, whichever runtime (if any) is current.
State& state() {
  static auto* s = new State();
  return *s;
}

// Read without the lock: a hidden line nobody captures costs nothing more.
std::atomic<int> g_shown{static_cast<int>(Level::info)};
// Kept in step with the captures list, so write() can tell without the lock that nobody is
// listening.
std::atomic<int> g_captures{0};

std::string wall_clock_text() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return fmt::format("{}.{:03}", text, ms);
}

void write_file_line(State& s, const std::string& line) {
  if (!s.file) return;
  std::fwrite(line.data(), 1, line.size(), s.file);
  // Flushed line by line, so what has been logged reaches the system even if the process crashes
  // right after.
  std::fflush(s.file);
}

void write_waiting(State& s) {
  for (const std::string& line : s.waiting) write_file_line(s, line);
  s.waiting.clear();
  s.waiting_for_banner = false;
}

// Shows a line on stderr and in the file; the lock is held.
void show(State& s, Level level, std::string_view message) {
  if (s.console_on) {
    if (!s.console) {
      s.console = std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_sink_mt>());
      s.console->set_pattern("%v");
      // Level filtering has already happened in write(), so spdlog is told to drop nothing; the
      // level's name is part of the text.
      s.console->set_level(spdlog::level::trace);
      s.console->flush_on(spdlog::level::trace);
    }
    s.console->info(fmt::format("{} {}", level_name(level), message));
  }
  if (!s.file) return;
  std::string line = fmt::format("{} [{:9.3f}] {} {}\n", wall_clock_text(), s.game_time, level_name(level), message);
  if (!s.waiting_for_banner) {
    write_file_line(s, line);
    return;
  }
  s.waiting.push_back(std::move(line));
  if (s.waiting.size() >= kMostWaiting) write_waiting(s);  // no banner is coming; keep nothing back
}

void show_count(State& s, const std::string& key, const Repeat& r) {
  if (r.held == 0) return;
  // Undoes the key built in pass_repeat_rule, whose first character is the level as a digit and
  // whose rest is the message.
  const auto level = static_cast<Level>(key[0] - '0');
  // A line written five times within a window is shown three times, and then once more with "(2
  // more times in the last minute)".
  show(s, level, fmt::format("{} ({} more time{} in the last minute)", std::string_view(key).substr(1), r.held,
                             r.held == 1 ? "" : "s"));
}

// Ends the windows that started a minute or more before `now` (all of them with `all`), and the
// oldest while too many are open.
void end_windows(State& s, bool all) {
  // A window that started at 10 ends once game time reaches 70. Starts are in order, so the loop
  // can stop at the first window still running.
  while (!s.windows.empty() && (all || s.windows.front().first + kRepeatWindow <= s.game_time ||
                                s.windows.size() > kMostTracked)) {
    // Moved out before pop_front, which destroys the element the key came from.
    auto [start, key] = std::move(s.windows.front());
    s.windows.pop_front();
    const auto it = s.repeats.find(key);
    // An entry closes only the window it was made for; a missing count or a different start time
    // is passed over.
    if (it == s.repeats.end() || it->second.start != start) continue;
    show_count(s, key, it->second);
    s.repeats.erase(it);
  }
}

// True when the line is to be shown now; counts it otherwise.
bool pass_repeat_rule(State& s, Level level, std::string_view message) {
  std::string key;
  key.reserve(message.size() + 1);
  key += static_cast<char>('0' + static_cast<int>(level));
  key += message;
  // Done before the lookup, so a line whose window has run out first gets its old count reported
  // and then opens a new window.
  end_windows(s, false);
  auto [it, fresh] = s.repeats.try_emplace(key);
  Repeat& r = it->second;
  if (fresh) {
    r.start = s.game_time;
    // The key is moved only here, after try_emplace has made its own copy for the map.
    s.windows.emplace_back(r.start, std::move(key));
  }
  if (r.shown < kRepeatsShown) {
    ++r.shown;
    return true;
  }
  ++r.held;
  return false;
}

void flush_at_exit() { flush(); }

}  // namespace

const char* level_name(Level level) {
  switch (level) {
    case Level::debug: return "debug";
    case Level::info: return "info";
    case Level::warning: return "warning";
    case Level::error: return "error";
  }
  return "info";
}

std::optional<Level> parse_level(std::string_view name) {
  for (Level l : {Level::debug, Level::info, Level::warning, Level::error}) {
    if (name == level_name(l)) return l;
  }
  return std::nullopt;
}

// Captures are filled before the level and repeat tests, so they also hold lines that are never
// shown.
void write(Level level, std::string_view message) {
  const bool shown = static_cast<int>(level) >= g_shown.load(std::memory_order_relaxed);
  if (!shown && g_captures.load(std::memory_order_relaxed) == 0) return;
  State& s = state();
  std::lock_guard lock(s.mutex);
  const void* runtime = Runtime::current_or_null();
  for (Capture* c : s.captures) {
    const void* theirs = c->runtime_.load(std::memory_order_relaxed);
    // Lines are kept apart only when both sides have a runtime: a capture without one takes lines
    // from everywhere, and a line written with no current runtime goes to every capture.
    if (theirs && runtime && theirs != runtime) continue;
    std::lock_guard capture_lock(c->mutex_);
    c->lines_.push_back({level, std::string(message)});
  }
  if (!shown) return;
  // Debug lines are exempt from the repeat rule, so they are shown each time and leave no count.
  if (level != Level::debug && !pass_repeat_rule(s, level, message)) return;
  show(s, level, message);
}

void exception(std::string_view context, std::string_view what) {
  write(Level::error, fmt::format("Exception in {}: {}", context, what));
}

void exception(std::string_view context, const std::exception& e) { exception(context, std::string_view(e.what())); }

void set_level(Level level) { g_shown = static_cast<int>(level); }

Level shown_level() { return static_cast<Level>(g_shown.load()); }

void set_game_time(double seconds) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // When the clock goes back, windows would have starts in the future and stay open too long, so
  // they are all ended while the old time still stamps their counts. Otherwise the new time is
  // stored first, because expiry is measured against it.
  const bool back = seconds < s.game_time;
  if (back) end_windows(s, true);
  s.game_time = seconds;
  if (!back) end_windows(s, false);
}

bool set_file(const std::filesystem::path& path) {
  // "e": close-on-exec, so that no program the game starts inherits the log.
  std::FILE* f = std::fopen(path.c_str(), "ae");
  if (!f) {
    // Logged before the lock is taken: errorf ends in write(), which locks the same non-recursive
    // mutex. An earlier log file stays in use.
    errorf("Cannot open the log file {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  State& s = state();
  // A static initializer, so the exit handler is registered once however often the file is
  // changed.
  static const bool registered = std::atexit(flush_at_exit) == 0;
  (void)registered;
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = f;
  s.waiting_for_banner = true;
  return true;
}

void write_banner(std::string_view title, const std::vector<std::pair<std::string, std::string>>& fields) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.file) return;
  const std::string wall = wall_clock_text();
  // The first 19 characters are the date and time to the second; the milliseconds are left off.
  std::string banner = fmt::format("==== {}, run started {} ====\n", title, wall.substr(0, 19));
  for (const auto& [name, value] : fields) banner += fmt::format("  {}: {}\n", name, value);
  write_file_line(s, banner);
  write_waiting(s);
}

void flush() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Must come before write_waiting: the counts it shows may themselves be added to the waiting
  // lines.
  end_windows(s, true);
  write_waiting(s);
}

void set_console(bool on) {
  std::lock_guard lock(state().mutex);
  state().console_on = on;
}

Capture::Capture() : runtime_(Runtime::current_or_null()) {
  std::lock_guard lock(state().mutex);
  state().captures.push_back(this);
  ++g_captures;
}

Capture::~Capture() {
  // Taking the log's lock waits for a write in progress, so no writer still holds a pointer to
  // this capture once it is gone.
  std::lock_guard lock(state().mutex);
  auto& v = state().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  --g_captures;
}

std::vector<Line> Capture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Capture::contains(Level level, std::string_view text) const { return count(level, text) > 0; }

bool Capture::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.message.find(text) != std::string::npos; });
}

// An empty text counts every captured line of the level.
int Capture::count(Level level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && (text.empty() || l.message.find(text) != std::string::npos);
  }));
}

void Capture::follow_current_runtime() { runtime_.store(Runtime::current_or_null()); }

void Capture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine::log
