#pragma once
// The yardstick's bodies: a box made with plain Box2D calls, as a game without the engine would.

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

namespace bench {

// A body of `type` at `pos` with one box fixture of `size` (density 1, friction 0.4).
inline b2Body* add_raw_box(b2World& world, b2BodyType type, glm::vec2 pos, glm::vec2 size, bool sensor) {
  b2BodyDef def;
  def.type = type;
  def.position.Set(pos.x, pos.y);
  b2Body* b = world.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(size.x / 2, size.y / 2);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = 1;
  fd.friction = 0.4f;
  fd.isSensor = sensor;
  b->CreateFixture(&fd);
  return b;
}

}  // namespace bench
