#pragma once
// The playrooms command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
  std::optional<std::string> scene;
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::optional<double> seconds;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> content;
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::filesystem::path> config;
  std::optional<std::filesystem::path> log;
  std::string log_level = "info";  // debug, info, warning or error
  std::optional<std::uint64_t> seed;
  std::optional<double> frame_rate;  // --fps: frames a second, 1 to 1000
  int window_w = 1280, window_h = 720;
  bool window_set = false;  // --window given
  bool fullscreen = false;
  bool check = false;
  bool dump_defaults = false;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
const char* usage();

// Where content/ is when --content is not given: the installed data beside the executable
// (<prefix>/share/playrooms/content for <prefix>/bin/playrooms), content/ beside it, else ./content.
// The executable is located through /proc/self/exe, so a launch through PATH or a desktop entry
// finds its content whatever the working folder.
std::filesystem::path default_content_dir(const char* argv0);
