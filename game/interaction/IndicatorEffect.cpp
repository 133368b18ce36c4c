#include "game/interaction/IndicatorEffect.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneObject.h"

namespace game {

void IndicatorEffect::reflect(engine::TypeBuilder<IndicatorEffect>& t) {
  t.field("xAxis", &IndicatorEffect::xAxis).field("yAxis", &IndicatorEffect::yAxis).field("time", &IndicatorEffect::time);
}

void IndicatorEffect::start() {
  // The offset is taken from where the object stands once the 0.1 s have passed.
  engine::tween::move_add(object(), {xAxis, yAxis, 0},
                          {.duration = time, .delay = 0.1f, .loop = engine::LoopType::ping_pong});
}

}  // namespace game
