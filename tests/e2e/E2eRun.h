#pragma once
// Runs the built playrooms executable headless and keeps what it printed; reads its PNG screenshots.

#include <stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

namespace fs = std::filesystem;

// A whole file as bytes; empty when it cannot be read.
inline std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A fresh, empty folder for the running test: `<tmp>/<prefix>-<pid>-<test name>`.
inline fs::path fresh_test_dir(const std::string& prefix) {
  const fs::path dir = fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct Pixels {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // Colour at (x, y) with y up.
  std::array<int, 3> at(int x, int y) const {
    // PNG rows are stored from the top, so y is flipped: in a 1920 x 1080 image (100, 100) is in
    // row 979, at byte (979 * 1920 + 100) * 3 = 5639340. The point must lie inside the image.
    const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// A --log file's lines as "<level> <message>\n", the banners and the stamps left out; with
// `keep_game_time` only the wall-clock stamp goes ("[   12.345] info ..."), which a headless run
// repeats exactly. A line of another form is kept whole, so that nothing is hidden.
inline std::string log_messages(const std::string& file_text, bool keep_game_time = false) {
  std::istringstream in(file_text);
  std::string out, line;
  constexpr std::size_t wall = 24;  // "YYYY-MM-DD HH:MM:SS.mmm "
  while (std::getline(in, line)) {
    if (line.rfind("==== ", 0) == 0 || line.rfind("  ", 0) == 0) continue;  // a run's banner
    const bool stamped = line.size() > wall + 12 && line[4] == '-' && line[10] == ' ' && line[wall] == '[' &&
                         line.compare(wall + 10, 2, "] ") == 0;
    out += stamped ? line.substr(keep_game_time ? wall : wall + 12) : line;
    out += '\n';
  }
  return out;
}

inline Pixels read_png(const fs::path& file) {
  Pixels p;
  int n = 0;
  // The last argument asks for three channels whatever the file holds, which at() relies on. If
  // loading fails, rgb stays empty, so assert the size before reading a pixel.
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 3);
    stbi_image_free(data);
  }
  return p;
}

class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fresh_test_dir("playrooms-e2e");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs playrooms in `dir` with a script and extra arguments; returns its exit code.
  int run(const std::string& script, const std::string& args = "", const std::string& env = "",
          const std::string& content = E2E_CONTENT) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the process starts.
    if (!script.empty()) std::ofstream(dir / "script.json") << script;
    const std::string cmd = "cd '" + dir.string() + "' && " + env + " '" PLAYROOMS_EXE "' --headless --content '" +
                            content + "' --data-dir data" + (script.empty() ? "" : " --script script.json") + " " +
                            args + " >out.txt 2>err.txt";
    // This is a wait status, not an exit code; it is unpacked below, and -1 stands for a shell
    // that did not exit normally.
    const int status = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt"), err(dir / "err.txt");
    std::stringstream so, se;
    so << out.rdbuf();
    se << err.rdbuf();
    stdout_text = so.str();
    stderr_text = se.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string stdout_text, stderr_text;
};

}  // namespace e2e
