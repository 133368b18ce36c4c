#pragma once
// A headless world with the animation module wired in, and small behaviours the scene tests use.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Tintable.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace anim_test {

// Starts one move tween when its scene starts (so the tween begins inside a frame).
struct MoveOnStart : engine::Behaviour {
  glm::vec3 target{0.0f};
  float duration = 1.0f;
  engine::Ease ease = engine::Ease::linear;
  engine::LoopType loop = engine::LoopType::none;
  int completions = 0;

  static void reflect(engine::TypeBuilder<MoveOnStart>& t) {
    t.field("target", &MoveOnStart::target);
    t.field("duration", &MoveOnStart::duration);
    t.field("ease", &MoveOnStart::ease);
    t.field("loop", &MoveOnStart::loop);
    t.op("Arrived", &MoveOnStart::Arrived);
  }
  void start() override {
    engine::TweenOptions o;
    o.duration = duration;
    o.ease = ease;
    o.loop = loop;
    o.on_complete_message = "Arrived";
    engine::tween::move_to(object(), target, o);
  }
  void Arrived() { ++completions; }
};

// Records what clips set through the Tintable interface.
struct TintProbe : engine::Behaviour, engine::Tintable {
  float alpha = 1.0f;
  std::vector<std::string> sprites;
  void set_alpha(float a) override { alpha = a; }
  void set_sprite_path(std::string_view path) override { sprites.emplace_back(path); }
};

class AnimScene : public ::testing::Test {
 protected:
  AnimScene() {
    engine::register_anim_types();
    engine::install_anim_hooks();
    engine::register_type<MoveOnStart>("MoveOnStart");
    engine::register_type<TintProbe>("TintProbe");
  }

  engine::SceneObject& load_one(std::string_view json) {
    auto roots = h.load_fixture(json);
    if (roots.empty()) throw std::runtime_error("the fixture built nothing");
    return *roots.front();
  }

  testing_support::Harness h{testing_support::fixture_content()};
};

}  // namespace anim_test
