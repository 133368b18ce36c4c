#include "engine/anim/PathCurve.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Samples per segment for the length table: enough that the pace along a gentle curve stays even
// to well under a percent; the curve passes each given point exactly at a table entry.
constexpr std::size_t kSamples = 24;

float knot_step(const glm::vec3& a, const glm::vec3& b) {
  return std::max(std::sqrt(glm::length(b - a)), 1e-4f);  // centripetal: sqrt of the chord
}

}  // namespace

PathCurve::PathCurve(std::vector<glm::vec3> points, Shape shape) : shape_(shape) {
  points_.reserve(points.size());
  for (const glm::vec3& p : points) {
    if (points_.empty() || p != points_.back()) points_.push_back(p);
  }
  if (points_.empty()) return;
  const std::size_t segments = points_.size() - 1;
  table_.reserve(segments * kSamples + 1);
  table_.push_back(0.0f);
  for (std::size_t s = 0; s < segments; ++s) {
    glm::vec3 previous = points_[s];
    for (std::size_t i = 1; i <= kSamples; ++i) {
      const glm::vec3 next = segment(s, static_cast<float>(i) / kSamples);
      table_.push_back(table_.back() + glm::length(next - previous));
      previous = next;
    }
  }
}

glm::vec3 PathCurve::segment(std::size_t index, float u) const {
  const glm::vec3& p1 = points_[index];
  const glm::vec3& p2 = points_[index + 1];
  if (shape_ == Shape::linear) return p1 + (p2 - p1) * u;
  // The ends get mirrored neighbours so the first and last segments leave their points straight.
  const glm::vec3 p0 = index > 0 ? points_[index - 1] : p1 * 2.0f - p2;
  const glm::vec3 p3 = index + 2 < points_.size() ? points_[index + 2] : p2 * 2.0f - p1;
  // Barry-Goldman evaluation of the centripetal spline.
  const float t0 = 0.0f;
  const float t1 = t0 + knot_step(p0, p1);
  const float t2 = t1 + knot_step(p1, p2);
  const float t3 = t2 + knot_step(p2, p3);
  const float t = t1 + (t2 - t1) * u;
  const glm::vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  const glm::vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  const glm::vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  const glm::vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  const glm::vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

glm::vec3 PathCurve::at(float fraction) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (points_.size() == 1 || !(fraction > 0.0f)) return points_.front();
  if (fraction >= 1.0f) return points_.back();
  const float distance = fraction * length();
  // First table entry at or beyond the distance; the sample before it starts the span.
  const auto it = std::lower_bound(table_.begin() + 1, table_.end(), distance);
  const std::size_t sample = static_cast<std::size_t>(it - table_.begin()) - 1;
  const float span = table_[sample + 1] - table_[sample];
  const float within = span > 0.0f ? (distance - table_[sample]) / span : 0.0f;
  const std::size_t seg = std::min(sample / kSamples, points_.size() - 2);
  const float u = (static_cast<float>(sample - seg * kSamples) + within) / kSamples;
  return segment(seg, std::clamp(u, 0.0f, 1.0f));
}

float PathCurve::fraction_at_point(std::size_t index) const {
  if (points_.size() < 2 || length() <= 0.0f) return 0.0f;
  index = std::min(index, points_.size() - 1);
  return table_[index * kSamples] / length();
}

}  // namespace engine
