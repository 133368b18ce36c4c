#pragma once
// Where objects are on screen (logical pixels, origin bottom left, y up). A user-interface element
// is shown by its root canvas's camera; any other object by the main camera.

#include <functional>
#include <optional>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Camera;
class Canvas;

// The x, y part of a 4x4 transform (every camera looks along z, so z drops out).
glm::mat3 flatten(const glm::mat4& m);
// The root canvas above `o` (or on it); nullptr for world objects.
Canvas* root_canvas_of(const SceneObject& o);
// The camera that shows `o`; nullptr when none does.
Camera* camera_of(const SceneObject& o);
// o's local units to screen pixels; nullopt when no camera shows it.
std::optional<glm::mat3> local_to_screen(const SceneObject& o);
// A screen point in o's local units; nullopt when no camera shows it or o is squashed flat.
std::optional<glm::vec2> screen_to_local(const SceneObject& o, glm::vec2 screen);
// Whether a local point lies in a rect of `size` around `pivot` (edges included).
bool rect_contains(glm::vec2 size, glm::vec2 pivot, glm::vec2 local);

// The screen point a script or test aims at for `o`: the centre of its rect (UI elements), else
// the world centre given by the registered source (colliders), else its sprite's centre, else its
// position. nullopt with a reason when no camera shows it.
std::optional<glm::vec2> screen_point_of(const SceneObject& o, std::string* why = nullptr);

// Where `o` is in this frame's drawing order: higher draws later (on top); -1 when it draws
// nothing. Taken once a frame (ids, so destroyed objects never alias).
int draw_rank(const SceneObject& o);
// draw_rank(a) > draw_rank(b): a strict order for ties between world hits (Physics2D::set_draw_order).
bool drawn_above(const SceneObject& a, const SceneObject& b);

// Lets the physics module say where an object's collider is (world units, x and y).
using WorldCentreSource = std::function<std::optional<glm::vec2>(const SceneObject&)>;
void set_world_centre_source(WorldCentreSource source);

}  // namespace engine::ui
