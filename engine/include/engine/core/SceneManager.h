#pragma once
// Scene changes by name or build index. A load replaces every object that is not persistent,
// at the end of the frame in which it was asked for.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Progress of an asynchronous load or release; poll it or await it with until().
class AsyncOperation {
 public:
  // 0..0.9 while loading; stays at 0.9 while activation is held; 1 once done.
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool failed() const { return failed_; }
  // While false, a loaded scene waits at 0.9 instead of replacing the current one.
  bool allow_scene_activation = true;

 private:
  friend class SceneManager;
  friend struct SceneManagerState;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  // Loads at the end of this frame. An unknown name or index logs an error and the current scene stays.
  static void load_scene(std::string_view name);
  static void load_scene(int build_index);
  // Builds the scene over the next frames; activation waits for allow_scene_activation.
  static std::shared_ptr<AsyncOperation> load_scene_async(std::string_view name);
  static std::shared_ptr<AsyncOperation> load_scene_async(int build_index);
  // Frees cached assets no longer drawn (sprites, sounds); done at the end of the frame. Every
  // scene change does it too, at the end of that frame and the next.
  static std::shared_ptr<AsyncOperation> unload_unused_assets();
  // Adds a cache release run by unload_unused_assets(); returns an id for remove_asset_release.
  static int add_asset_release(std::function<void()> release);
  static void remove_asset_release(int id);

  // Loads now, outside a frame (start-up and tests). Returns false when the scene failed to load.
  static bool load_now(std::string_view name);

  // Roots of a scene that is loaded and waits for allow_scene_activation (empty when none), for
  // warming its pictures ahead.
  static std::vector<SceneObject*> held_scene_roots();

  // The build index of the first scene that failed to load while no scene, or the first scene
  // of the build list, was showing: the game cannot go on from there. Empty otherwise.
  static std::optional<int> start_failure();

  static const std::string& active_scene_name();
  static int active_build_index();
  // Off (the default, and after reset()): an asynchronous load reads its file inside the next
  // frame, so progress and activation fall on the same frames on every run. On (windowed play):
  // the file is read on a worker thread while frames go on.
  static void set_background_reads(bool on);

  // Called once a frame by the world (end-of-frame phase): performs pending loads.
  static void process();
  static void reset();
};

}  // namespace engine
