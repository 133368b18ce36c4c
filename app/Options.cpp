/*
 * Turns the command line into an Options value and finds the content folder when none is named.
 * parse_options walks the arguments once from left to right, and the first bad one ends the parse
 * with a message, which main prints above usage() before exiting with 2. Options that were not
 * given keep the defaults of the struct. default_content_dir stands apart from the parse: main
 * calls it only when --content is absent.
 */
#include "Options.h"

#include <charconv>

namespace {

// Accepts only text that is a non-negative number to its last character. std::stod stops at the
// first character it cannot use, so "12abc" gives 12 with used at 2 of 5 and is refused. It throws
// on empty or out-of-range text, which leaves `out` unset, so callers read it only after true. NaN
// fails the comparison with 0.
bool to_double(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && out >= 0;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Kept by hand beside the option chain in parse_options, so a new option has to be added in both
// places.
const char* usage() {
  return "usage: playrooms [options]\n"
         "  --scene NAME         start at that scene\n"
         "  --headless           no window, no audio; the clock steps 1/60 s per frame\n"
         "  --script FILE        play an input script, then quit\n"
         "  --seconds S          quit after S seconds of game time\n"
         "  --screenshot FILE    write the last frame as PNG before quitting\n"
         "  --content DIR        where content/ is\n"
         "  --data-dir DIR       where settings.db, cached files and pictures live\n"
         "  --config FILE        JSON that overrides settings\n"
         "  --log FILE           append every log line\n"
         "  --log-level LEVEL    show lines from LEVEL up: debug, info (default), warning, error\n"
         "  --seed N             seed the random numbers\n"
         "  --fps N              at most N frames a second (1 to 1000; headless: steps of 1/N s)\n"
         "  --window WxH         window size\n"
         "  --fullscreen         full screen\n"
         "  --check              validate all content and exit\n"
         "  --dump-defaults      print the values scene data may leave out (JSON) and exit\n"
         "  --version            print the version and exit\n"
         "  --help, -h           print this list and exit\n";
}

// A repeated option overwrites its earlier value. --help and --version only set flags, so a bad
// argument after them still fails the parse.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moving `i` here makes the loop step over the value; `a` stays bound to the option's name.
      // The value is taken as it stands, even if it begins with dashes.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--check") o.check = true;
    else if (a == "--dump-defaults") o.dump_defaults = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--scene") { if (!value(v)) return std::nullopt; o.scene = v; }
    else if (a == "--script") { if (!value(v)) return std::nullopt; o.script = v; }
    else if (a == "--screenshot") { if (!value(v)) return std::nullopt; o.screenshot = v; }
    else if (a == "--content") { if (!value(v)) return std::nullopt; o.content = v; }
    else if (a == "--data-dir") { if (!value(v)) return std::nullopt; o.data_dir = v; }
    else if (a == "--config") { if (!value(v)) return std::nullopt; o.config = v; }
    else if (a == "--log") { if (!value(v)) return std::nullopt; o.log = v; }
    else if (a == "--log-level") {
      if (!value(v)) return std::nullopt;
      if (v != "debug" && v != "info" && v != "warning" && v != "error") {
        error = "--log-level needs debug, info, warning or error, got " + v;
        return std::nullopt;
      }
      o.log_level = v;
    }
    else if (a == "--seconds") {
      double s;
      if (!value(v)) return std::nullopt;
      if (!to_double(v, s)) { error = "--seconds needs a number of seconds, got " + v; return std::nullopt; }
      o.seconds = s;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // from_chars takes no sign or leading space for an unsigned type and reports overflow
      // through ec. The end pointer catches trailing text such as "12x".
      if (ec != std::errc() || p != v.data() + v.size()) { error = "--seed needs a whole number, got " + v; return std::nullopt; }
      o.seed = n;
    } else if (a == "--fps") {
      double n;
      if (!value(v)) return std::nullopt;
      if (!to_double(v, n) || n < 1 || n > 1000) { error = "--fps needs frames a second from 1 to 1000, got " + v; return std::nullopt; }
      o.frame_rate = n;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      int w = 0, h = 0;
      const auto x = v.find('x');
      // For "1280x720" the x is at index 4: the width is read from the text before it, the height
      // from just after it.
      if (x == std::string::npos || std::from_chars(v.data(), v.data() + x, w).ec != std::errc() ||
          std::from_chars(v.data() + x + 1, v.data() + v.size(), h).ec != std::errc() || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window needs WxH, got " + v;
        return std::nullopt;
      }
      o.window_w = w;
      o.window_h = h;
      // Lets main tell a requested 1280x720 from the default, since only an unrequested size may
      // give way to the remembered window.
      o.window_set = true;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

std::filesystem::path default_content_dir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // canonical gives an empty path on failure, which makes the candidates below relative to the
  // working folder.
  if (ec || exe.empty()) exe = std::filesystem::canonical(argv0 ? argv0 : "", ec);
  const std::filesystem::path dir = exe.parent_path();
  // The first folder holding build.json wins, so the order is the priority. From /usr/bin the
  // first candidate normalises to /usr/share/playrooms/content.
  for (const auto& candidate : {dir / "../share/playrooms/content", dir / "content", std::filesystem::path("content")})
    if (!candidate.empty() && std::filesystem::is_regular_file(candidate / "build.json", ec))
      return candidate.lexically_normal();
  return "content";
}
