#pragma once
// A clean world with the physics installed, helpers that build bodies and colliders, and a
// behaviour that writes every contact and pointer event it receives into one shared list.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

inline std::vector<std::string>& events() {
  static engine::PerRuntime<std::vector<std::string>> list;
  return *list;
}

inline std::vector<std::string> take_events() {
  auto v = events();
  events().clear();
  return v;
}

// Records "<own object> <event> <other object>"; `react` runs inside each event for the handler tests.
class Recorder : public engine::Behaviour {
 public:
  std::function<void(const std::string& event, engine::SceneObject& other)> react;

  void on_trigger_enter_2d(engine::Collider2D& o) override { note("trigger_enter", o.object()); }
  void on_trigger_stay_2d(engine::Collider2D& o) override { note("trigger_stay", o.object()); }
  void on_trigger_exit_2d(engine::Collider2D& o) override { note("trigger_exit", o.object()); }
  void on_collision_enter_2d(const engine::Collision2D& c) override { last = c; note("collision_enter", *c.object); }
  void on_collision_stay_2d(const engine::Collision2D& c) override { last = c; note("collision_stay", *c.object); }
  void on_collision_exit_2d(const engine::Collision2D& c) override { note("collision_exit", *c.object); }
  void on_mouse_down() override { events().push_back(object().name() + " mouse_down"); }
  void on_mouse_drag() override { events().push_back(object().name() + " mouse_drag"); }
  void on_mouse_up() override { events().push_back(object().name() + " mouse_up"); }

  engine::Collision2D last;

 private:
  void note(const std::string& what, engine::SceneObject& other) {
    events().push_back(object().name() + " " + what + " " + other.name());
    if (react) react(what, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    engine::register_physics_types();
    engine::Physics2D::install();
    // The harness installs the game's drawing order (the UI's); these tests use the physics' own.
    engine::Physics2D::set_draw_order({});
  }

  // A box collider of `size` at `pos`; with a body type it gets a Rigidbody2D too.
  static engine::SceneObject* box(const std::string& name, glm::vec2 pos, glm::vec2 size = {1, 1},
                                  std::optional<engine::BodyType2D> body = std::nullopt, bool trigger = false,
                                  engine::SceneObject* parent = nullptr) {
    auto* o = engine::SceneObject::create(name, parent);
    o->transform().set_position({pos, 0});
    auto& c = o->add_component<engine::BoxCollider2D>();
    c.set_size(size);
    c.set_trigger(trigger);
    if (body) o->add_component<engine::Rigidbody2D>().set_body_type(*body);
    return o;
  }
  static Recorder& record(engine::SceneObject* o) { return o->add_component<Recorder>(); }
  static glm::vec2 pos(engine::SceneObject* o) { return glm::vec2(o->transform().position()); }
  static int count(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
  }

  testing_support::Harness h{testing_support::fixture_content()};
};
