// The windowed game heard through SDL's disk audio driver (no sound card needed): music from the
// first second, on through the splash, the menu, the selection, the library and back, and the
// library's two musics taking turns as the room scrolls.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "E2eRun.h"

namespace {

using namespace e2e;

std::string read_text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct LogLine {
  double wall = 0;  // seconds since midnight
  std::string text;  // "<level> <message>"
};

std::vector<LogLine> read_log_lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<LogLine> out;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 36 || line[4] != '-' || line[24] != '[') continue;  // the banner
    const double wall = std::stod(line.substr(11, 2)) * 3600 + std::stod(line.substr(14, 2)) * 60 + std::stod(line.substr(17, 6));
    out.push_back({wall, line.substr(36)});
  }
  return out;
}

TEST_F(Run, TheWindowedGameIsHeardFromTheFirstSecondThroughEverySceneChange) {
  const std::string script = R"([{"wait": 4.5}, {"tap": "CloseGDPRPanel"}, {"tap": "Play"}, {"wait": 0.5}, {"tap": "Room_Library"},
    {"wait": 1.5}, {"drag": [[300, 540], [1800, 540]], "seconds": 0.5}, {"wait": 1.5},
    {"drag": [[1800, 540], [300, 540]], "seconds": 0.5}, {"wait": 1.5}, {"tap": "Back"}, {"wait": 1.5}])";
  std::ofstream(dir / "script.json") << script;
  const std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=audio.raw '" PLAYROOMS_EXE
                          "' --content '" GAME_CONTENT "' --data-dir data --script script.json --log log.txt --log-level debug"
                          " >out.txt 2>err.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_text(dir / "err.txt").substr(0, 2000);

  const std::vector<LogLine> log = read_log_lines(dir / "log.txt");
  const auto at = [&](std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].text.find(text) != std::string::npos) return i;
    return log.size();
  };
  const std::size_t first_frame = at("info Renderer: first frame shown");
  const std::size_t device = at("info Audio: playing through the sound device");
  ASSERT_LT(first_frame, log.size());
  ASSERT_LT(device, log.size()) << "the sound device did not open";

  // The recording starts when the device opens, which is no later than the switch to it.
  std::ifstream raw(dir / "audio.raw", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  constexpr int kRate = 44100 * 2;  // the mixer's 16-bit stereo at 44.1 kHz
  constexpr int kWindow = kRate / 10;
  const auto loud = [&](std::size_t window) {
    int peak = 0;
    for (std::size_t i = window * kWindow; i < (window + 1) * kWindow && i < samples.size(); ++i)
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak > 50;
  };
  const std::size_t windows = samples.size() / kWindow;
  ASSERT_GT(windows, 100u) << "less than 10 s were recorded";
  std::size_t first_loud = 0;
  while (first_loud < windows && !loud(first_loud)) ++first_loud;
  ASSERT_LT(first_loud, windows) << "nothing but silence was recorded";
  const double heard_after_first_frame = log[device].wall - log[first_frame].wall + first_loud * 0.1;
  EXPECT_LE(heard_after_first_frame, 1.5);

  // The splash's music moves to the device; the library's two musics take turns through it.
  EXPECT_LT(at("debug Audio: sounds/music_menu.ogg goes on through the sound device", device), log.size());
  const std::size_t library = at("info Scene 'Library' loaded", device);
  const std::size_t own = at("debug Audio: sounds/music_library.ogg starts, looping", library);
  const std::size_t disco = at("debug Audio: sounds/music_disco.ogg starts, looping", own);
  const std::size_t again = at("debug Audio: sounds/music_library.ogg starts, looping", disco + 1);
  const std::size_t back = at("info Scene 'Selection' loaded", again);
  ASSERT_LT(back, log.size()) << "library at " << library << ", its music at " << own << ", disco at " << disco
                              << ", library again at " << again;

  // No silence from then on, up to a second after the way back (the exit's own quiet left out).
  const auto window_at = [&](double wall) { return static_cast<std::size_t>((wall - log[device].wall) / 0.1); };
  const std::size_t last = std::min(window_at(log[back].wall + 1.0), windows - 5);
  EXPECT_GT(last, first_loud + 80) << "the recording is shorter than the play";
  for (std::size_t w = first_loud; w <= last; ++w) EXPECT_TRUE(loud(w)) << "silent at " << w * 0.1 << " s";

  for (const LogLine& line : log) EXPECT_NE(line.text.rfind("error ", 0), 0u) << line.text;
}

}  // namespace
