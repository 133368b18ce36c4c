#pragma once
// Position, rotation and scale of a scene object, local to its parent and in the world.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;
namespace detail {
struct TransformAccess;
}

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  // Local values, relative to the parent (canvas units inside a canvas, world units elsewhere).
  glm::vec3 local_position() const { return local_position_; }
  void set_local_position(glm::vec3 p);
  // Euler angles in degrees, applied z, then x, then y.
  glm::vec3 local_euler_angles() const { return local_euler_; }
  void set_local_euler_angles(glm::vec3 degrees);
  glm::quat local_rotation() const;
  glm::vec3 local_scale() const { return local_scale_; }
  void set_local_scale(glm::vec3 s);

  // World values, derived through the parent chain; setting one keeps the parent.
  glm::vec3 position() const;
  void set_position(glm::vec3 world);
  glm::quat rotation() const;
  void set_rotation(glm::quat world);
  // World Euler angles in degrees, each in [0, 360).
  glm::vec3 euler_angles() const;
  void set_euler_angles(glm::vec3 degrees);
  // World scale along the object's own axes (sign kept, so a mirrored object reports x < 0).
  glm::vec3 lossy_scale() const;

  const glm::mat4& local_to_world() const;
  glm::mat4 world_to_local() const;
  glm::vec3 transform_point(glm::vec3 local) const;
  glm::vec3 inverse_transform_point(glm::vec3 world) const;

  // Rect of a user-interface element: size in canvas units and pivot (0..1, 0.5 is the centre).
  glm::vec2 size() const { return size_; }
  void set_size(glm::vec2 s);
  glm::vec2 pivot() const { return pivot_; }
  void set_pivot(glm::vec2 p);
  bool has_rect() const { return has_rect_; }
  void set_has_rect(bool on) { has_rect_ = on; }

  // Parent and children. Re-parenting keeps the world position, rotation and scale when asked.
  SceneObject* parent() const { return parent_; }
  void set_parent(SceneObject* new_parent, bool keep_world = true);
  int child_count() const { return static_cast<int>(children_.size()); }
  // Child at `index` (sibling order: first child is drawn behind, last in front); nullptr when out of range.
  SceneObject* child(int index) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  int sibling_index() const;
  void set_sibling_index(int index);
  void set_as_first_sibling() { set_sibling_index(0); }
  void set_as_last_sibling() { set_sibling_index(1 << 30); }
  // Descendant by name or by a path "a/b/c" (inactive ones too); nullptr when absent.
  SceneObject* find(std::string_view path) const;
  bool is_child_of(const SceneObject& ancestor) const;

  // Bumped whenever this transform or any ancestor changes (lets caches such as physics bodies notice).
  unsigned version() const { return version_; }
  // Bumped by every change except a move: rotation, scale, rect, parent, here or in an ancestor.
  // A shape fixed to this transform looks the same from the transform's own frame while it holds.
  unsigned shape_version() const { return shape_version_; }

 private:
  friend class SceneObject;
  friend struct WorldAccess;
  friend struct detail::TransformAccess;
  void mark_dirty(bool shape);  // shape: more than a move (see shape_version)
  void changed();  // bumps the version and tells the journal when watched
  void detach_from_parent();

  SceneObject& owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  glm::vec3 local_position_{0.f};
  glm::vec3 local_euler_{0.f};
  glm::vec3 local_scale_{1.f};
  glm::vec2 size_{100.f, 100.f};
  glm::vec2 pivot_{0.5f, 0.5f};
  bool has_rect_ = false;
  mutable glm::mat4 world_{1.f};
  mutable glm::quat local_rotation_{1.f, 0.f, 0.f, 0.f};
  mutable bool dirty_ = true;
  mutable bool rotation_dirty_ = true;
  unsigned version_ = 0;
  unsigned shape_version_ = 0;
  unsigned watchers_ = 0;  // modules that mirror this transform (see the transform journal)
  bool noted_ = false;     // in the journal since its last take
};

}  // namespace engine
