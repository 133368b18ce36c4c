/*
 * Tweens its own object in x and y, either when the scene starts or through `PlayOnce`. The names
 * already played sit in a set shared by the whole runtime, not in the component, so a reloaded
 * scene still finds them.
 */
#include "game/interaction/TweenMoveHelper.h"

#include <set>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace game {

namespace {
// One-time moves already played in this run, by scene and object name.
std::set<std::string>& played() {
  static engine::PerRuntime<std::set<std::string>> names;
  return *names;
}
}  // namespace

void TweenMoveHelper::reflect(engine::TypeBuilder<TweenMoveHelper>& t) {
  t.field("EaseType", &TweenMoveHelper::EaseType).field("loopType", &TweenMoveHelper::loopType);
  t.field("toTransform", &TweenMoveHelper::toTransform).field("EndPoint", &TweenMoveHelper::EndPoint);
  t.field("time", &TweenMoveHelper::time).field("delay", &TweenMoveHelper::delay).field("playOnce", &TweenMoveHelper::playOnce);
  t.op("PlayOnce", &TweenMoveHelper::PlayOnce);
  t.routine("play_once", &TweenMoveHelper::play_once);
}

void TweenMoveHelper::start() {
  if (playOnce) return;
  const engine::TweenOptions o{.duration = time, .delay = delay, .ease = EaseType, .loop = loopType, .axes = {true, true, false}};
  // The object's present z goes into the target, and the axes mask leaves z out of the tween; the
  // z of `EndPoint` has no effect.
  const glm::vec3 point{EndPoint.x, EndPoint.y, transform().position().z};
  if (toTransform == MoveTween::MoveFrom) engine::tween::move_from(object(), point, o);
  else engine::tween::move_to(object(), point, o);
}

void TweenMoveHelper::PlayOnce() {
  const std::string key = engine::SceneManager::active_scene_name() + "/" + object().name();
  // Insertion tests and marks in one step, before the slide begins. Objects of the same name in
  // one scene share a key, so only the first plays.
  if (!played().insert(key).second) return;
  start_routine(play_once(), "play_once");
}

engine::Routine<> TweenMoveHelper::play_once() {
  const glm::vec3 point{EndPoint.x, EndPoint.y, transform().position().z};
  const engine::TweenOptions o{.duration = time, .ease = EaseType, .axes = {true, true, false}};
  engine::tween::move_from(object(), point, o);
  // With `time` 1 the wait is 2 s: 1 s sliding, 1 s still.
  co_await engine::seconds(2.0 * time);  // in, then held
  engine::tween::move_to(object(), point, o);
}

}  // namespace game
