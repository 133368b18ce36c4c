// "scene-change": 40 scene changes through the game's own flow, with resident memory after each.
//
// The game starts headless at its first scene (drawn every frame, as a window draws), leaves the
// main menu by "Play" and then visits the rooms in turn from the selection: the room's button, its
// loading scene's prompt when it has one, a few seconds in the room, "Back". Whatever panel, gate
// or test ad shows on the way is closed by its own close button, as a parent would. After each
// change (and a second of frames) the resident set is read from /proc/self/statm.
//
// Output: one line per change (index, scene, resident MiB, the main heap in use, textures held),
// then each scene's spread after the first round of rooms: memory that creeps shows as a rising
// column and a wide spread. Exit status 1 when the flow got stuck.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "Types.h"
#include "app/overlay/ServiceOverlay.h"
#include "engine/app/Config.h"
#include "engine/app/Engine.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenSpace.h"
#include "services/Runtime.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneManager;
using engine::SceneObject;

constexpr int kChanges = 40;
const char* const kRooms[] = {"Room_Saloon", "Room_Dentist", "Room_Kitchen", "Room_MailOffice", "Room_Library", "Room_Eating"};
// Close buttons of the panels, the parental gate and the test ads, tried in this order.
const char* const kClosers[] = {"TestAdClose", "CloseGDPRPanel", "WatchVideoNo", "GateClose", "ClosePanel", "HideAllPanel",
                                "CloseMoreApps"};

double resident_mib() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Flow {
 public:
  Flow() : data_(fs::temp_directory_path() / ("playrooms-bench-scene-change-" + std::to_string(::getpid()))) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    register_types();
    start_headless_game(data_, true);
    scene_ = SceneManager::active_scene_name();
  }
  ~Flow() {
    engine::Engine::stop();
    services::stop();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }

  int changes() const { return changes_; }

  // Runs frames (closing whatever asks to be closed) until `done` or `seconds` of game time passed.
  template <class F>
  bool run_until(F&& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frame();
      close_anything();
    }
    return done();
  }
  void wait(double seconds) {
    run_until([] { return false; }, seconds);
  }
  bool tap(const char* name) {
    SceneObject* o = SceneObject::find(name);
    if (!o) return false;
    const auto at = engine::ui::screen_point_of(*o);
    if (!at) return false;
    using T = engine::InputEvent::Type;
    engine::Input::inject(engine::InputEvent::pointer(T::pointer_down, engine::PointerSource::mouse, 0, *at));
    frame();
    engine::Input::inject(engine::InputEvent::pointer(T::pointer_up, engine::PointerSource::mouse, 0, *at));
    frame();
    return true;
  }
  // Taps `name` once it shows, again every 3 s while the scene stays (a panel or an ad may have
  // taken the tap), until the scene changed.
  bool tap_and_change(const char* name, double seconds) {
    if (!run_until([&] { return SceneObject::find(name) != nullptr; }, seconds)) return false;
    const std::string before = scene_;
    for (double waited = 0; waited < seconds; waited += 3) {
      tap(name);
      if (run_until([&] { return scene_ != before; }, 3)) return true;
    }
    return false;
  }

 private:
  void frame() {
    engine::World::get().frame(1.0 / 60.0);
    const std::string& now = SceneManager::active_scene_name();
    if (now != scene_) {
      scene_ = now;
      ++changes_;
      wait_after_change();
    }
  }
  void wait_after_change() {
    // A second in the new scene, then its weight.
    for (int i = 0; i < 60; ++i) {
      engine::World::get().frame(1.0 / 60.0);
      close_anything();
    }
    const auto st = engine::Engine::renderer()->stats();
    const struct mallinfo2 mi = ::mallinfo2();
    std::printf("%3d  %-16s %7.1f MiB   heap %6.1f MiB, %d sprite and %d text textures\n", changes_, scene_.c_str(),
                resident_mib(), static_cast<double>(mi.uordblks) / (1024.0 * 1024.0), st.sprite_textures, st.text_textures);
    std::fflush(stdout);
    mib_.push_back(resident_mib());
    scenes_.push_back(scene_);
  }
  void close_anything() {
    // A closing panel keeps its button a moment: one tap per half second.
    if (++since_close_ < 30) return;
    for (const char* c : kClosers)
      if (SceneObject::find(c)) {
        if (std::getenv("PLAYROOMS_BENCH_VERBOSE")) std::printf("     closing %s\n", c);
        since_close_ = 0;
        tap(c);
        return;
      }
  }

 public:
  std::vector<double> mib_;
  std::vector<std::string> scenes_;

 private:
  fs::path data_;
  std::string scene_;
  int changes_ = 0;
  int since_close_ = 30;
};

}  // namespace

int main() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // as the game's main() does
#endif
  Flow flow;
  std::printf("  0  %-16s %7.1f MiB\n", "(start)", resident_mib());
  bool ok = flow.tap_and_change("Play", 20);
  std::size_t first_round_end = 0;
  int missed = 0;  // rooms in a row whose button did not lead anywhere
  for (int visit = 0; ok && flow.changes() < kChanges; ++visit) {
    const char* room = kRooms[visit % std::size(kRooms)];
    if (!flow.tap_and_change(room, 9)) {
      std::printf("     %s did not open a scene\n", room);
      ok = ++missed < 3;
      continue;
    }
    missed = 0;
    // A loading scene waits for its prompt; a room shows at once.
    if (ok && SceneObject::find("TapToContinue") == nullptr) flow.wait(2);
    if (ok && SceneObject::find("TapToContinue")) ok = flow.tap_and_change("TapToContinue", 20);
    if (ok) flow.wait(3);
    if (ok) ok = flow.tap_and_change("Back", 10);
    if (visit + 1 == static_cast<int>(std::size(kRooms))) first_round_end = flow.mib_.size();
  }
  if (!ok) {
    std::printf("stuck after %d changes in '%s'\n", flow.changes(), SceneManager::active_scene_name().c_str());
    if (std::getenv("PLAYROOMS_BENCH_VERBOSE"))
      SceneObject::visit_active([](SceneObject* o) {
        std::printf("     active: %s\n", o->describe().c_str());
        return true;
      });
    return 1;
  }
  // Each change's weight after the first round (a scene after the one before it: the selection
  // weighs a little more after some rooms than after others): memory that creeps shows as a spread.
  std::map<std::string, std::pair<double, double>> spread;
  for (std::size_t i = std::max<std::size_t>(first_round_end, 1); i < flow.mib_.size(); ++i) {
    const std::string change = flow.scenes_[i - 1] + " -> " + flow.scenes_[i];
    auto [it, fresh] = spread.try_emplace(change, flow.mib_[i], flow.mib_[i]);
    it->second.first = std::min(it->second.first, flow.mib_[i]);
    it->second.second = std::max(it->second.second, flow.mib_[i]);
  }
  for (const auto& [scene, range] : spread)
    std::printf("after the first round: %-34s %7.1f to %7.1f MiB (spread %.1f)\n", scene.c_str(), range.first,
                range.second, range.second - range.first);
  return 0;
}
