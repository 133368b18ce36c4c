// Seeded plays of the dentist's surgery and the kitchen with the real game, headless: reached from
// the splash through the room selection and the loading scene, every named prop pressed and every
// loose thing carried, then more than two minutes of random taps, holds and drags over the whole
// frame at a child's pace. The run must end normally without one error line.

#include <cstdint>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "E2eRun.h"

namespace {

using namespace e2e;

// A small generator of its own, so the script is the same with every standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : s_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  double unit() {
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s_ >> 11) / 9007199254740992.0;
  }
  double range(double a, double b) { return a + (b - a) * unit(); }
  int below(int n) { return static_cast<int>(unit() * n) % n; }

 private:
  std::uint64_t s_;
};

struct Section {
  enum Where { left_end, middle, right_end } where;
  std::vector<std::string> taps;   // props pressed here
  std::vector<std::string> drags;  // loose things carried here
};

struct Room {
  const char* button;  // in the room selection
  const char* scene;
  std::vector<Section> sections;
};

std::string point(double x, double y) {
  std::ostringstream o;
  o << "[" << static_cast<int>(x) << ", " << static_cast<int>(y) << "]";
  return o.str();
}

class Script {
 public:
  explicit Script(std::uint64_t seed) : dice_(seed) {}
  void step(const std::string& s, double seconds = 0) {
    out_ << (first_ ? "" : ",\n") << s;
    first_ = false;
    time_ += seconds;
  }
  void wait(double s) { step("{\"wait\": " + std::to_string(s) + "}", s); }
  void tap(const std::string& target) { step("{\"tap\": " + target + "}", 1.0 / 30); }
  void drag(const std::string& a, const std::string& b, double s) {
    step("{\"drag\": [" + a + ", " + b + "], \"seconds\": " + std::to_string(s) + "}", s);
  }
  // A point anywhere in the frame except the corner with the back and home buttons (they would
  // end the play) and the bottom strip of the test banner.
  std::string anywhere() {
    for (;;) {
      const double x = dice_.range(10, 1910), y = dice_.range(70, 1070);
      if (x < 870 && y > 850) continue;
      return point(x, y);
    }
  }
  // Swipes over the upper wall, where nothing is pressable, until the room rests at one end.
  void scroll_to(Section::Where where) {
    const bool to_right = where == Section::right_end;
    // (Swipes keep clear of the home button at the top left and the achievements button at the right.)
    for (int i = 0; i < 3; ++i) drag(point(to_right ? 1500 : 450, 900), point(to_right ? 300 : 1650, 900), 0.25);
    wait(2.0);
    if (where == Section::middle) {
      step("{\"press\": " + point(1500, 900) + "}", 1.0 / 60);
      for (int k = 1; k <= 120; ++k) step("{\"move\": " + point(1500 - 5 * k, 900) + "}", 1.0 / 60);
      // The last step is one pixel back: the room keeps almost no speed for after the release.
      step("{\"move\": " + point(899, 900) + "}", 1.0 / 60);
      step("{\"move\": " + point(900, 900) + "}", 1.0 / 60);
      step("{\"release\": " + point(900, 900) + "}", 1.0 / 60);
      wait(1.0);
    }
  }
  Dice& dice() { return dice_; }
  double time() const { return time_; }
  std::string text() const { return "[\n" + out_.str() + "\n]"; }

 private:
  Dice dice_;
  std::ostringstream out_;
  bool first_ = true;
  double time_ = 0;
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string play(const Room& room, std::uint64_t seed, double random_seconds) {
  Script s(seed);
  s.wait(4.5);
  s.tap(quoted("CloseGDPRPanel"));
  s.tap(quoted("Play"));
  s.wait(0.5);
  s.tap(quoted(room.button));
  s.wait(6.5);
  s.tap(quoted("TapToContinue"));
  s.wait(4);
  // Characters from the panel first, set down in the room.
  s.tap(quoted("CharacterToggle"));
  s.wait(1.6);
  s.tap(quoted("KidButton"));
  s.wait(0.6);
  s.drag(quoted("char1"), point(700, 700), 0.7);
  s.wait(1);
  s.drag(quoted("char3"), point(1300, 700), 0.7);
  s.wait(1);
  s.tap(quoted("BabyButton"));
  s.wait(0.6);
  s.drag(quoted("baby2"), point(1000, 800), 0.7);
  s.wait(1);
  s.tap(quoted("CharacterToggle"));
  s.wait(1.6);
  // Every named prop and every loose thing.
  for (const Section& sec : room.sections) {
    s.scroll_to(sec.where);
    for (const std::string& t : sec.taps) {
      s.tap(quoted(t));
      s.wait(s.dice().range(0.4, 1.0));
    }
    for (const std::string& d : sec.drags) {
      s.drag(quoted(d), point(s.dice().range(300, 1700), s.dice().range(250, 800)), s.dice().range(0.4, 1.0));
      s.wait(s.dice().range(0.8, 1.5));
    }
  }
  // Then a child's free play over the whole frame.
  const double until = s.time() + random_seconds;
  while (s.time() < until) {
    const int kind = s.dice().below(10);
    if (kind < 4) {
      s.tap(s.anywhere());
    } else if (kind < 6) {  // a hold
      const std::string at = s.anywhere();
      s.step("{\"press\": " + at + "}", 1.0 / 60);
      s.wait(s.dice().range(0.3, 1.2));
      s.step("{\"release\": " + at + "}", 1.0 / 60);
    } else {
      s.drag(s.anywhere(), s.anywhere(), s.dice().range(0.3, 1.5));
    }
    s.wait(s.dice().range(0.3, 1.2));
  }
  s.wait(2);
  return s.text();
}

std::string file_text(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs playrooms headless in its own folder with a script; returns its exit code.
int run_in(const fs::path& where, const std::string& script) {
  fs::create_directories(where);
  std::ofstream(where / "script.json") << script;
  const std::string cmd = "cd '" + where.string() + "' && '" PLAYROOMS_EXE "' --headless --content '" GAME_CONTENT
                          "' --data-dir data --script script.json --log log.txt --seed 7 --screenshot end.png >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Both rooms are played at once, each by its own process, so the long plays take the time of one.
TEST_F(Run, TheDentistAndTheKitchenSurviveASeededPlay) {
  const Room dentist{"Room_Dentist", "Dentist",
                     {{Section::left_end, {"Door3", "Door4", "ChangeFrame1", "sink", "BathDoor23", "StandLamp"}, {}},
                      {Section::middle, {"Door1", "Door2", "AC", "Plant"}, {}},
                      {Section::right_end,
                       {"Phone", "ChangeFrame2", "Coffee", "Bottle", "Curtain", "Curtain2", "Phone", "Curtain"},
                       {"Toothbrush", "DentalMirror", "Drill", "Mask"}}}};
  const Room kitchen{"Room_Kitchen", "Kitchen",
                     {{Section::left_end,
                       {"Door1", "Door2", "Door3", "sink", "Coffee", "tap", "SmallOven", "Clock", "BathDoor23"},
                       {"Sausages"}},
                      {Section::right_end, {"Oven", "Cart", "Oven"}, {"Pan", "Pot", "Ladle", "Cake", "Cookies"}}}};
  struct Play {
    const Room* room;
    std::uint64_t seed;
    fs::path where;
    std::future<int> exit;
  };
  std::vector<Play> plays;
  plays.push_back({&dentist, 17, dir / "dentist", {}});
  plays.push_back({&kitchen, 23, dir / "kitchen", {}});
  for (Play& p : plays) {
    const std::string script = play(*p.room, p.seed, 122);
    p.exit = std::async(std::launch::async, [where = p.where, script] { return run_in(where, script); });
  }
  for (Play& p : plays) {
    SCOPED_TRACE(p.room->scene);
    EXPECT_EQ(p.exit.get(), 0) << file_text(p.where / "err.txt").substr(0, 2000);
    const std::string log = "\n" + e2e::log_messages(file_text(p.where / "log.txt"));
    const auto at = log.find("\nerror ");
    EXPECT_EQ(at, std::string::npos) << log.substr(at == std::string::npos ? 0 : at, 600);
    EXPECT_NE(log.find(std::string("Scene '") + p.room->scene + "' loaded"), std::string::npos);
    EXPECT_TRUE(fs::exists(p.where / "end.png"));
  }
}

}  // namespace
