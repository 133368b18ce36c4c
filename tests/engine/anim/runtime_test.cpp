// Each runtime animates on its own: tweens, clips and particle systems of one are not another's,
// and unseeded particle systems draw the same seeds in every runtime, so the same scene plays the
// same way in each.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AnimScene.h"
#include "engine/anim/ClipAsset.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeCases.h"

namespace anim_test {
namespace {

using engine::ParticleSystem;
using engine::SceneObject;
using AnimRuntimes = AnimScene;

TEST_F(AnimRuntimes, TwoRuntimesSideBySideKeepTheirOwnAnimations) {
  const testing_support::RuntimeCase cases[] = {
      {"tweens", [] { engine::tween::move_to(*SceneObject::create("mover"), {1, 0, 0}, {}); },
       [] { return engine::tween::runner().alive_count() > 0; }},
      {"particle systems", [] { SceneObject::create("smoke")->add_component<ParticleSystem>(); },
       [] { return !ParticleSystem::all().empty(); }},
      {"clip cache", [] { (void)engine::ClipLibrary::get(testing_support::fixture_content() / "clips/bob.json"); },
       [] { return engine::ClipLibrary::size() > 0; }},
  };
  testing_support::expect_second_runtime_starts_clean(cases);
}

// Two unseeded systems scattering particles at random: where each one's particles are after a
// few frames.
std::vector<std::vector<glm::vec2>> play_two_sprays(testing_support::Harness& h) {
  const auto roots = h.load_fixture(R"([
      {"id": "left", "components": [{"type": "ParticleSystem", "rate": 20, "speed": [1, 3], "spread": 360,
        "spawn_radius": 0.5, "lifetime": 5}]},
      {"id": "right", "components": [{"type": "ParticleSystem", "rate": 20, "speed": [1, 3], "spread": 360,
        "spawn_radius": 0.5, "lifetime": 5}]}])");
  h.frames(20);
  std::vector<std::vector<glm::vec2>> out;
  for (SceneObject* o : roots) {
    out.emplace_back();
    for (const engine::Particle& p : o->get<ParticleSystem>().particles()) out.back().push_back(p.position);
  }
  return out;
}

TEST_F(AnimRuntimes, TheSameSceneSpraysTheSameParticlesInEveryRuntime) {
  const auto here = play_two_sprays(h);
  ASSERT_EQ(here.size(), 2u);
  ASSERT_FALSE(here[0].empty());
  EXPECT_NE(here[0], here[1]);  // each system has a seed of its own
  engine::Runtime other;
  engine::Runtime::Use use(other);
  testing_support::Harness there{testing_support::fixture_content()};
  EXPECT_EQ(play_two_sprays(there), here);
}

}  // namespace
}  // namespace anim_test
