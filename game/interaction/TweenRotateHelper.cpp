/*
 * Turns the fields set in the scene into a single rotation tween at the start; toTransform decides
 * whether EndingRotation is where the turn ends or where it begins.
 */
#include "game/interaction/TweenRotateHelper.h"

#include "engine/core/SceneObject.h"

namespace game {

void TweenRotateHelper::reflect(engine::TypeBuilder<TweenRotateHelper>& t) {
  t.field("EaseType", &TweenRotateHelper::EaseType).field("loopType", &TweenRotateHelper::loopType);
  t.field("toTransform", &TweenRotateHelper::toTransform).field("EndingRotation", &TweenRotateHelper::EndingRotation);
  t.field("time", &TweenRotateHelper::time).field("delay", &TweenRotateHelper::delay);
}

void TweenRotateHelper::start() {
  // No axis mask is set, unlike in the move and scale helpers; EndingRotation is passed on whole.
  const engine::TweenOptions o{.duration = time, .delay = delay, .ease = EaseType, .loop = loopType};
  if (toTransform == RotateTween::RotateFrom) engine::tween::rotate_from(object(), EndingRotation, o);
  else engine::tween::rotate_to(object(), EndingRotation, o);
}

}  // namespace game
