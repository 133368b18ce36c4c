/*
 * Plays its scale tween on each enable rather than once at the start, and keeps the handle in
 * tween_ so that disabling can stop it.
 */
#include "game/interaction/TweenScaleHelper.h"

#include "engine/core/SceneObject.h"

namespace game {

void TweenScaleHelper::reflect(engine::TypeBuilder<TweenScaleHelper>& t) {
  t.field("EaseType", &TweenScaleHelper::EaseType).field("loopType", &TweenScaleHelper::loopType);
  t.field("toTransform", &TweenScaleHelper::toTransform).field("EndPoint", &TweenScaleHelper::EndPoint);
  t.field("time", &TweenScaleHelper::time).field("delay", &TweenScaleHelper::delay);
}

void TweenScaleHelper::on_enable() {
  const engine::TweenOptions o{.duration = time, .delay = delay, .ease = EaseType, .loop = loopType, .axes = {true, true, false}};
  const glm::vec3 target{EndPoint.x, EndPoint.y, transform().local_scale().z};
  tween_ = toTransform == ScaleTween::ScaleFrom ? engine::tween::scale_from(object(), target, o)
                                               : engine::tween::scale_to(object(), target, o);
}

void TweenScaleHelper::on_disable() {
  // The tween is stopped first, or it could write over the zero scale. The object stays at zero,
  // so a ScaleTo grows from nothing when it is enabled again.
  engine::tween::stop(tween_);
  transform().set_local_scale({0, 0, 0});
}

}  // namespace game
