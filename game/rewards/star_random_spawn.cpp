/*
 * Picks one random holder per list and hands each pick to place(), which moves the matching star
 * there and parents it to that holder. It runs once from start() and again whenever change_pos is
 * invoked, so the stars can be reshuffled within a scene.
 */
#include "game/rewards/star_random_spawn.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

void star_random_spawn::reflect(engine::TypeBuilder<star_random_spawn>& t) {
  t.field("poses1", &star_random_spawn::poses1).field("poses2", &star_random_spawn::poses2).field("stars", &star_random_spawn::stars);
  t.op("change_pos", &star_random_spawn::change_pos);
}

void star_random_spawn::start() { change_pos(); }

void star_random_spawn::change_pos() {
  random = engine::Random::range(0, static_cast<int>(poses1.size()));
  random2 = engine::Random::range(0, static_cast<int>(poses2.size()));
  // The two stars are placed independently: when one lacks its holder, place() logs that and
  // returns, and the other is still handled.
  place(0, poses1, random);
  place(1, poses2, random2);
}

void star_random_spawn::place(std::size_t which, const std::vector<engine::Ref<engine::SceneObject>>& holders, int index) {
  engine::SceneObject* s = which < stars.size() ? stars[which].get() : nullptr;
  // The range check also covers an empty list, where no index is valid.
  engine::SceneObject* holder =
      index >= 0 && static_cast<std::size_t>(index) < holders.size() ? holders[static_cast<std::size_t>(index)].get() : nullptr;
  if (!s || !holder) {
    engine::log::errorf("star_random_spawn '{}': star {} or a holder for it is missing ({} holders)", object().name(),
                        which + 1, holders.size());
    return;
  }
  engine::TweenOptions o;
  o.duration = 0.01f;
  engine::tween::move_to(*s, holder->transform().position(), o);
  s->transform().set_parent(holder, true);
}

}  // namespace game
