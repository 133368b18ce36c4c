/*
 * Runs particle systems inside loaded scenes and checks how many particles live, where they are
 * and how they are drawn. Most tests use one still puff per cycle, so that counts and places are
 * known in advance. Playing, stopping, hiding and moving the emitter are each followed by frames
 * from the harness h before the later effects are read. The last test feeds single bad fields to
 * the scene loader.
 */
#include <gtest/gtest.h>

#include "AnimScene.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace anim_test {
namespace {

using engine::ParticleSystem;
using engine::SceneObject;
using Particles = AnimScene;

// A still puff of `count` particles at the start of every 1 s cycle, living 1.5 s.
std::string puff_scene(int count, bool world_space, bool play_on_awake = true) {
  // The machine is at (3, 2) and the smoke at (1, 0) inside it, so the emitter is at (4, 2) in the
  // world. A life of 1.5 s outlasts the 1 s cycle, so each puff overlaps the next, and speed 0
  // keeps the particles where they can be counted.
  return R"([{"id": "machine", "transform": {"pos": [3, 2, 0]}, "children": [
      {"id": "smoke", "transform": {"pos": [1, 0, 0]}, "components": [{"type": "ParticleSystem",
        "duration": 1, "rate": 0, "bursts": [{"time": 0, "count": )" +
         std::to_string(count) + R"(}], "speed": 0, "lifetime": 1.5,
        "world_space": )" + (world_space ? "true" : "false") +
         R"(, "play_on_awake": )" + (play_on_awake ? "true" : "false") + "}]}]}]";
}

int count_at(const ParticleSystem& ps, glm::vec2 where) {
  int n = 0;
  // Particle positions are in the system's own space, world or local, so the place asked for must
  // be given in the same one.
  for (const engine::Particle& p : ps.particles()) n += glm::length(p.position - where) < 1e-4f ? 1 : 0;
  return n;
}

TEST_F(Particles, EmitsAtTheObjectsWorldPositionAndKeepsItsSpace) {
  for (const bool world_space : {true, false}) {
    SCOPED_TRACE(world_space ? "world space" : "local space");
    // Removes the scene of the previous round, whose objects must not be used after this.
    engine::World::get().clear();
    SceneObject& machine = load_one(puff_scene(4, world_space));
    auto& ps = machine.transform().child(0)->get<ParticleSystem>();
    h.frame();
    ASSERT_EQ(ps.particle_count(), 4u);
    const glm::vec2 first = world_space ? glm::vec2(4, 2) : glm::vec2(0, 0);
    EXPECT_EQ(count_at(ps, first), 4);

    machine.transform().set_position({10, 0, 0});
    h.advance(1.0);  // the second cycle's burst, from where the emitter is now
    ASSERT_EQ(ps.particle_count(), 8u);
    // In world space the new four appear at (11, 0) while the old four stay at (4, 2). In local
    // space positions are relative to the emitter, so all eight are at (0, 0) wherever it goes.
    EXPECT_EQ(count_at(ps, world_space ? glm::vec2(11, 0) : glm::vec2(0, 0)), world_space ? 4 : 8);
    if (world_space) {
      EXPECT_EQ(count_at(ps, first), 4) << "emitted particles stay where they were";
    }
  }
}

TEST_F(Particles, StopLetsParticlesLiveOutAndHidingClearsThem) {
  SceneObject& machine = load_one(puff_scene(3, true, false));
  auto& ps = machine.transform().child(0)->get<ParticleSystem>();
  h.frame();
  EXPECT_FALSE(ps.is_playing());
  EXPECT_EQ(ps.particle_count(), 0u);

  ps.play();
  h.frame();
  EXPECT_TRUE(ps.is_playing());
  EXPECT_EQ(ps.particle_count(), 3u);
  ps.stop();
  EXPECT_FALSE(ps.is_playing());
  // This is past the start of the next cycle, which would have made it six particles, but still
  // within the 1.5 s life of the first puff.
  h.advance(1.0);
  EXPECT_EQ(ps.particle_count(), 3u) << "no new cycle after stop, the old puff lives on";
  h.advance(0.5);
  EXPECT_EQ(ps.particle_count(), 0u);

  ps.play();
  h.frame();
  // Hiding the parent empties the child's system at once, before another frame runs.
  machine.set_active(false);
  EXPECT_EQ(ps.particle_count(), 0u);
  ps.play();  // ignored while hidden
  EXPECT_TRUE(h.log().contains(engine::log::Level::warning, "not played"));
  h.frame();
  EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(Particles, ShowingAPlayOnAwakeSystemStartsAFreshCycle) {
  SceneObject& machine = load_one(puff_scene(2, true));
  auto& ps = machine.transform().child(0)->get<ParticleSystem>();
  h.advance(0.5);
  machine.set_active(false);
  h.advance(0.2);
  machine.set_active(true);
  h.frame();
  // Two means that the old puff was cleared and the cycle began again at time 0, where the burst
  // is. Going on from 0.5 s would give none, and keeping the old puff would give four.
  EXPECT_EQ(ps.particle_count(), 2u);
  EXPECT_TRUE(ps.is_playing());
}

TEST_F(Particles, DrawPutsEachParticleAtItsScreenPlace) {
  engine::Renderer renderer;
  engine::RendererOptions options;
  options.headless = true;
  ASSERT_TRUE(renderer.init(options));
  SceneObject& o = load_one(R"([{"id": "spark", "transform": {"pos": [2, 1, 0]},
      "components": [{"type": "ParticleSystem",
      "rate": 0, "bursts": [{"time": 0, "count": 1}], "speed": 0, "lifetime": 5,
      "start_color": "#ff0000", "end_color": [1, 0, 0, 1]}]}])");
  h.frame();
  // 100 pixels a world unit, world (0, 0) at the screen's centre.
  const glm::mat3 world_to_screen(glm::vec3(100, 0, 0), glm::vec3(0, 100, 0), glm::vec3(960, 540, 1));
  renderer.begin_frame(engine::Color::black());
  o.get<ParticleSystem>().draw(renderer, world_to_screen);
  const engine::Image shot = renderer.capture();
  const auto pixel = [&](int x, int y) { return shot.get_pixel(x, shot.height() - 1 - y); };  // y up
  // World (2, 1) lands at 200 + 960 = 1160 and 100 + 540 = 640. Red at 45 pixels along both axes
  // but black at 60 along one shows a square: on a disc the diagonal point, 64 pixels out, would
  // be black too.
  EXPECT_EQ(pixel(1160, 640), (engine::Rgb8{255, 0, 0}));
  EXPECT_EQ(pixel(1160 + 45, 640 - 45), (engine::Rgb8{255, 0, 0}));
  EXPECT_EQ(pixel(1160 + 60, 640), (engine::Rgb8{0, 0, 0}));
  EXPECT_EQ(pixel(960, 540), (engine::Rgb8{0, 0, 0}));
}

TEST_F(Particles, BadFieldValuesFailTheScene) {
  struct Case {
    const char* field;
    const char* problem;
  };
  // Each field is pasted into the component as raw JSON and breaks one rule: a colour too short, a
  // channel above 1, a range the wrong way round, a negative count and a sprite that does not
  // exist.
  for (const Case& c : {Case{R"("start_color": "#ff00")", "#rrggbb"}, Case{R"("end_color": [1, 2, 0])", "0 to 1"},
                        Case{R"("lifetime": [2, 1])", "above its second"},
                        Case{R"("bursts": [{"time": 0, "count": -1}])", "whole number"},
                        Case{R"("sprite": "art/none.svg")", "missing asset"}}) {
    SCOPED_TRACE(c.field);
    const auto r = engine::SceneLoader::build_text(
        std::string(R"([{"id": "x", "components": [{"type": "ParticleSystem", )") + c.field + "}]}]", "particles");
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << r.problems[0];
  }
}

}  // namespace
}  // namespace anim_test
