#pragma once
// The root of a user-interface tree. Its elements are rects in canvas units; inside a canvas the
// hierarchy is the painter's order (first child behind, last in front).
//
// "screen_space_camera": the canvas follows its `world_camera`, one canvas unit per screen pixel
// with the canvas origin at the screen centre (108 canvas units per world unit at the default
// camera size); elements therefore also have true world positions. Without a camera it is not drawn.
// "world": the canvas's rect lives in world space as placed; the main camera draws it.

#include "engine/core/Registry.h"
#include "engine/ui/Camera.h"

namespace engine::ui {

enum class RenderMode { screen_space_camera, world };

class Canvas : public Behaviour {
 public:
  RenderMode render_mode = RenderMode::screen_space_camera;
  Ref<Camera> world_camera;
  int sorting_order = 0;           // canvases (and overriding elements) draw in increasing order
  bool override_sorting = false;   // a nested canvas: use its own sorting_order instead of its parent's
  float plane_distance = 100;      // world distance in front of the camera (screen_space_camera)

  Canvas();
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // Places every active root canvas at its camera (the engine does it twice a frame).
  static void follow_all_cameras();

  // The canvas that decides where this one is shown: the topmost canvas above it, or itself.
  Canvas* root_canvas();
  bool is_root();
  // The camera that draws this canvas's tree (nullptr: not drawn; an enabled canvas without one
  // says so once).
  Camera* camera();
  // The same without a word: for looking ahead before the game has given canvases their cameras.
  Camera* camera_if_set();
  // Places a screen_space_camera root canvas at its camera (done every frame by the engine).
  void follow_camera();

  static void reflect(TypeBuilder<Canvas>& t);
  void on_enable() override;
  void on_loaded() override;

 private:
  bool warned_no_camera_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::RenderMode> {
  static constexpr std::array<std::pair<engine::ui::RenderMode, std::string_view>, 2> values{
      {{engine::ui::RenderMode::screen_space_camera, "screen_space_camera"}, {engine::ui::RenderMode::world, "world"}}};
};
