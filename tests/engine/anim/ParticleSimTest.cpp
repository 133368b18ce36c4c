/*
 * Runs a particle emitter through simulated time in 60ths of a second and checks how many
 * particles are born, live and die, and how they move. Tests mostly start from steady(), change a
 * few settings, build the simulation from them, then call play() and run(). The number emitted
 * since play() is compared with the list of living particles, and emitting is kept apart from
 * playing, which lasts until the final particle is gone.
 */
#include "engine/anim/ParticleSim.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void run(ParticleSim& sim, float seconds) {
  // Rounded, not cut off: the division can land just under a whole number, and truncating would
  // then lose a frame. 0.5 s gives 30 frames.
  const int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) sim.update(kFrame);
}

ParticleConfig steady(float rate) {
  ParticleConfig c;
  c.rate = rate;
  c.duration = 1.0f;
  // Ten seconds outlives every run that keeps this setting, so no particle dies and the living
  // match the emitted. Both ends of the range are equal, which takes chance out of it.
  c.lifetime = {10.0f, 10.0f};
  return c;
}

TEST(ParticleSim, RateEmitsEvenlyAcrossFramesAndCycles) {
  struct Case {
    float rate;
    float seconds;
    std::uint64_t emitted;
  };
  // Three a second for 2.5 s makes 7.5, and the unfinished particle does not count. At 120 a
  // second two are due in each frame, and 3 s at 10 a second runs across cycle ends without losing
  // or doubling any.
  const Case cases[] = {{10, 1.0f, 10}, {10, 3.0f, 30}, {3, 2.5f, 7}, {120, 0.5f, 60}, {0, 2.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/s for " << c.seconds << " s");
    ParticleSim sim(steady(c.rate));
    sim.play();
    run(sim, c.seconds);
    EXPECT_EQ(sim.emitted_count(), c.emitted);
    EXPECT_EQ(sim.particles().size(), c.emitted);
  }
}

TEST(ParticleSim, BurstsFireOncePerCycle) {
  ParticleConfig c = steady(0);
  c.bursts = {{0.5f, 3}, {0.0f, 5}};  // given out of order on purpose
  ParticleSim sim(c);
  sim.play();
  // At 0.25 s only the burst at 0 has fired, giving 5. By 0.75 s the one at 0.5 adds 3, and by
  // 1.25 s the second cycle has begun and adds 5 more.
  run(sim, 0.25f);
  EXPECT_EQ(sim.emitted_count(), 5u);
  run(sim, 0.5f);
  EXPECT_EQ(sim.emitted_count(), 8u);
  run(sim, 0.5f);
  EXPECT_EQ(sim.emitted_count(), 13u);  // the next cycle's burst at 0

  c.looping = false;
  ParticleSim once(c);
  once.play();
  run(once, 3.0f);
  EXPECT_EQ(once.emitted_count(), 8u);
  EXPECT_FALSE(once.is_emitting());
}

TEST(ParticleSim, LifetimeEndsParticlesAndTheListStaysOldestFirst) {
  ParticleConfig c = steady(10);
  // Births fall on tenths of a second, so a life of 0.55 s ends between two of them and rounding
  // cannot change the count.
  c.lifetime = {0.55f, 0.55f};
  ParticleSim sim(c);
  sim.play();
  run(sim, 2.0f);
  // Those emitted at 1.5 s (now 0.5 s old) to 2.0 s are alive.
  ASSERT_EQ(sim.particles().size(), 6u);
  for (std::size_t i = 1; i < sim.particles().size(); ++i) {
    EXPECT_GT(sim.particles()[i - 1].age, sim.particles()[i].age);
  }
  EXPECT_LT(sim.particles().front().age, 0.55f);
}

TEST(ParticleSim, StopLetsLivingParticlesFinish) {
  ParticleConfig c = steady(20);
  c.lifetime = {1.0f, 1.0f};
  ParticleSim sim(c);
  sim.play();
  run(sim, 0.5f);
  sim.stop();
  const std::size_t alive = sim.particles().size();
  ASSERT_EQ(alive, 10u);
  EXPECT_TRUE(sim.is_playing());
  // The first particle, born at 0.05 s, is now 0.9 s old and still alive. After 0.6 s more even
  // the last, born at 0.5 s, has passed its 1 s life.
  run(sim, 0.45f);
  EXPECT_EQ(sim.emitted_count(), 10u);
  EXPECT_FALSE(sim.particles().empty());
  EXPECT_TRUE(sim.is_playing());
  run(sim, 0.6f);
  EXPECT_TRUE(sim.particles().empty());
  EXPECT_FALSE(sim.is_playing());

  sim.play();  // a stopped emitter starts a fresh cycle
  run(sim, 0.5f);
  // Ten and not twenty: play() starts the count again.
  EXPECT_EQ(sim.emitted_count(), 10u);
  sim.clear();
  EXPECT_TRUE(sim.particles().empty());
  // clear() removes the living particles but, unlike stop(), leaves the emitter running.
  EXPECT_TRUE(sim.is_emitting());
}

TEST(ParticleSim, OneShotEndsAfterItsDurationAndItsParticles) {
  ParticleConfig c = steady(10);
  c.looping = false;
  c.lifetime = {0.5f, 0.5f};
  ParticleSim sim(c);
  sim.play();
  run(sim, 1.0f);
  EXPECT_EQ(sim.emitted_count(), 10u);
  EXPECT_FALSE(sim.is_emitting());
  // Emission ended with the single cycle, but its last particles still have to live out their 0.5
  // s.
  EXPECT_TRUE(sim.is_playing());
  run(sim, 0.6f);
  EXPECT_FALSE(sim.is_playing());
  EXPECT_EQ(sim.emitted_count(), 10u);
}

TEST(ParticleSim, MaxParticlesCapsTheLiving) {
  ParticleConfig c = steady(100);
  c.max_particles = 5;
  ParticleSim sim(c);
  sim.play();
  run(sim, 1.0f);
  // A hundred births were due and none of the living had died, so the cap alone holds the number
  // at 5.
  EXPECT_EQ(sim.particles().size(), 5u);
}

TEST(ParticleSim, MotionSizeAndColourFollowTheirSettings) {
  ParticleConfig c = steady(0);
  // Longer than the run, so the burst does not come round a second time.
  c.duration = 5.0f;
  c.bursts = {{0.0f, 1}};
  c.start_speed = {2.0f, 2.0f};
  c.direction = {1.0f, 0.0f};
  c.gravity = {0.0f, -10.0f};
  c.lifetime = {2.0f, 2.0f};
  c.start_size = 1.0f;
  c.end_size = 0.0f;
  c.start_color = {1, 1, 1, 1};
  c.end_color = {1, 0, 0, 0};
  c.angular_velocity = {90.0f, 90.0f};
  ParticleSim sim(c);
  sim.set_emitter_position({3.0f, 1.0f});
  sim.play();
  // One second is half of the 2 s life, which puts size and colour midway between start and end.
  run(sim, 1.0f);
  ASSERT_EQ(sim.particles().size(), 1u);
  const Particle& p = sim.particles()[0];
  // The tolerance is tight on purpose: adding gravity to the speed and then moving by that speed
  // each frame would miss y by about 0.08 after a second.
  EXPECT_NEAR(p.position.x, 3.0f + 2.0f, 1e-3f);
  EXPECT_NEAR(p.position.y, 1.0f - 5.0f, 1e-3f);  // y = -g t^2 / 2
  EXPECT_NEAR(p.size, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(p.rotation, 90.0f, 1e-2f);
}

TEST(ParticleSim, SpreadKeepsDirectionsInsideTheCone) {
  ParticleConfig c = steady(0);
  c.bursts = {{0.0f, 200}};
  c.spread = 60.0f;
  c.direction = {0.0f, 1.0f};
  c.max_particles = 200;
  ParticleSim sim(c);
  sim.play();
  sim.update(kFrame);
  ASSERT_EQ(sim.particles().size(), 200u);
  float widest = 0.0f;
  for (const Particle& p : sim.particles()) {
    // The axis points up, so x comes first in atan2 and the angle is measured from +y. A spread of
    // 60 is the full width, 30 degrees to each side.
    const float off_axis = std::abs(std::atan2(p.velocity.x, p.velocity.y)) * 180.0f / 3.14159265f;
    EXPECT_LE(off_axis, 30.0f + 1e-3f);
    widest = std::max(widest, off_axis);
  }
  EXPECT_GT(widest, 25.0f);  // and the cone is really used
}

TEST(ParticleSim, SameSeedSameParticles) {
  ParticleConfig c = steady(30);
  c.spread = 90.0f;
  c.start_speed = {1.0f, 4.0f};
  c.spawn_radius = 0.5f;
  ParticleSim a(c), b(c);
  // Changed only after a and b were built, so just the third simulation gets the new seed.
  c.seed = 2;
  ParticleSim other(c);
  for (ParticleSim* s : {&a, &b, &other}) {
    s->play();
    run(*s, 0.5f);
  }
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (std::size_t i = 0; i < a.particles().size(); ++i) {
    // Exact equality is fair here: the same draws and the same steps give the same floats.
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
  }
  EXPECT_NE(a.particles()[0].position, other.particles()[0].position);
}

TEST(ParticleSim, UpdateKeepsItsStorageOnceWarm) {
  ParticleConfig c = steady(200);
  c.lifetime = {0.2f, 0.4f};
  c.max_particles = 100;
  ParticleSim sim(c);
  sim.play();
  run(sim, 0.5f);
  // At most 200 * 0.4 = 80 particles live at once, below the cap, so births and deaths go on
  // throughout. An unchanged address over the next 300 frames means the list was not reallocated.
  const Particle* storage = sim.particles().data();
  for (int i = 0; i < 300; ++i) {
    sim.update(kFrame);
    ASSERT_EQ(sim.particles().data(), storage);
  }
}

TEST(ParticleSim, ALongHitchDoesNotReplayEveryLostCycle) {
  ParticleConfig c = steady(10);
  c.lifetime = {0.45f, 0.45f};
  ParticleSim sim(c);
  sim.play();
  sim.update(1e7f);  // would take minutes if every lost cycle were replayed
  // Births come 0.1 s apart, so those aged 0, 0.1, 0.2, 0.3 and 0.4 s are within the 0.45 s life:
  // five. The second of normal frames afterwards shows that emission goes on at its usual pace.
  EXPECT_EQ(sim.particles().size(), 5u);
  run(sim, 1.0f);
  EXPECT_EQ(sim.particles().size(), 5u);
}

}  // namespace
}  // namespace engine
