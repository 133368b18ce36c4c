#pragma once
// A named route for path tweens: a scene object whose name ("star_path1") is the path's name.
// Its points are the "points" field in world units, or, when that list is empty, the world
// positions of its children in sibling order (so a route can be laid out with child markers).

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Path : public Component {
 public:
  Path();
  ~Path() override;
  static void reflect(TypeBuilder<Path>& t);

  std::vector<glm::vec3> points;  // world units; 2D points get z 0
  bool smooth = true;             // a smooth curve through the points, else straight legs

  // The route now, in world units (read again at each call, so moved markers are followed).
  std::vector<glm::vec3> world_points() const;

  // The Path on a scene object (active or not, templates excluded) named `name`, the first one
  // created when several share it (with a warning). nullptr and an error line when there is none.
  static Path* find(std::string_view name);
};

}  // namespace engine
