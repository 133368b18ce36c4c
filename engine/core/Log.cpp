/*
 * Sends each message to the console, an optional log file and every registered Capture, all from
 * write(). One mutex guards the shared state, and each Capture has a second one for its lines;
 * write() takes them in that order. Captures register themselves for their lifetime, which lets
 * code inspect what was logged while they existed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

// The mutex guards all the other members. The captures are not owned: each entry is valid because
// a Capture removes itself when destroyed.
struct State {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool console_on = true;
  std::vector<Capture*> captures;
};

State& state() {
  static State s;
  return s;
}

std::shared_ptr<spdlog::logger> make_logger(std::string name, spdlog::sink_ptr sink) {
  auto logger = std::make_shared<spdlog::logger>(std::move(name), std::move(sink));
  // Prints the bare message, since write() has already put the level in front and passes every
  // line through info().
  logger->set_pattern("%v");
  logger->set_level(spdlog::level::trace);
  // Each line is flushed at once, so the last messages before a crash are not left in a buffer.
  logger->flush_on(spdlog::level::trace);
  return logger;
}

}  // namespace

const char* level_name(Level level) {
  switch (level) {
    case Level::info: return "info";
    case Level::warning: return "warning";
    case Level::error: return "error";
  }
  return "info";
}

void write(Level level, std::string_view message) {
  State& s = state();
  // Held to the end and not recursive: nothing called from here on may log, or it would wait for
  // itself.
  std::lock_guard lock(s.mutex);
  const std::string line = fmt::format("{} {}", level_name(level), message);
  if (s.console_on) {
    // The console logger is made on first use, so a program that turns the console off beforehand
    // never creates it.
    if (!s.console) s.console = make_logger("console", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    s.console->info(line);
  }
  if (s.file) s.file->info(line);
  for (Capture* c : s.captures) {
    // The state mutex doesn't hold back a thread that is reading this capture, as the readers take
    // only the capture's own mutex.
    std::lock_guard capture_lock(c->mutex_);
    c->lines_.push_back({level, std::string(message)});
  }
}

void exception(std::string_view context, std::string_view what) {
  write(Level::error, fmt::format("Exception in {}: {}", context, what));
}

void exception(std::string_view context, const std::exception& e) { exception(context, std::string_view(e.what())); }

bool set_file(const std::filesystem::path& path) {
  std::shared_ptr<spdlog::logger> logger;
  try {
    // Opened before the lock is taken, so the failure branch can log. The false argument appends
    // to an existing file, and on failure the previous log file stays in use.
    logger = make_logger("file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), false));
  } catch (const std::exception& e) {
    errorf("Cannot open the log file {}: {}", path.string(), e.what());
    return false;
  }
  std::lock_guard lock(state().mutex);
  state().file = std::move(logger);
  return true;
}

void set_console(bool on) {
  std::lock_guard lock(state().mutex);
  state().console_on = on;
}

Capture::Capture() {
  std::lock_guard lock(state().mutex);
  // The address itself is registered, so a Capture has to stay where it was constructed.
  state().captures.push_back(this);
}

Capture::~Capture() {
  // Waits for a write() in progress, so no message is delivered to a capture that is already gone.
  std::lock_guard lock(state().mutex);
  auto& v = state().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<Line> Capture::lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, which later messages don't change.
  return lines_;
}

bool Capture::contains(Level level, std::string_view text) const { return count(level, text) > 0; }

bool Capture::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.message.find(text) != std::string::npos; });
}

int Capture::count(Level level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    // An empty text matches every line of the level, so contains(level, "") asks whether that
    // level was logged at all.
    return l.level == level && (text.empty() || l.message.find(text) != std::string::npos);
  }));
}

void Capture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine::log
