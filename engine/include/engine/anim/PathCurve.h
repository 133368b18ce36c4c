#pragma once
// A curve through a list of points, walked by the fraction of its length (so an object moved along
// it at an even pace keeps an even speed). The smooth shape is a centripetal Catmull-Rom spline: it
// passes through every point, never overshoots into loops or cusps, and its ends run straight on.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class PathCurve {
 public:
  enum class Shape { smooth, linear };

  PathCurve() = default;
  // A curve through `points` in order; a point equal to the one before it is dropped.
  explicit PathCurve(std::vector<glm::vec3> points, Shape shape = Shape::smooth);

  // The points the curve passes, after duplicates were dropped.
  const std::vector<glm::vec3>& points() const { return points_; }
  Shape shape() const { return shape_; }
  bool empty() const { return points_.empty(); }
  // Length along the curve, in the points' units.
  float length() const { return table_.empty() ? 0.0f : table_.back(); }
  // The point at `fraction` of the length; fraction is clamped to [0, 1]. (0, 0, 0) when empty.
  glm::vec3 at(float fraction) const;
  // The fraction of the length at which the curve passes points()[index] (0 for the first).
  float fraction_at_point(std::size_t index) const;

 private:
  glm::vec3 segment(std::size_t index, float u) const;

  std::vector<glm::vec3> points_;
  Shape shape_ = Shape::smooth;
  std::vector<float> table_;  // length from the start at each sample; kSamples per segment
};

}  // namespace engine
