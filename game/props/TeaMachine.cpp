/*
 * Shows the stream over an empty cup, then after three seconds swaps in the full cup and hides the
 * stream.
 */
#include "game/props/TeaMachine.h"

#include "engine/anim/Animation.h"
#include "engine/core/Guard.h"

namespace game {

void TeaMachine::reflect(engine::TypeBuilder<TeaMachine>& t) {
  t.field("operation", &TeaMachine::operation)
      .field("stream", &TeaMachine::stream)
      .field("cup", &TeaMachine::cup)
      .field("full", &TeaMachine::full)
      .field("empty", &TeaMachine::empty)
      .field("guard_steps", &TeaMachine::guard_steps);
}

void TeaMachine::pour(engine::Behaviour& controller) {
  stream->set_active(true);
  cup->sprite = empty;
  stream->get<engine::Animation>().play();
  start_routine(fill(engine::Ref<engine::Behaviour>(&controller)), "TeaComplete");
}

engine::Routine<> TeaMachine::fill(engine::Ref<engine::Behaviour> controller) {
  co_await engine::seconds(3);
  // Both changes sit in one lambda so the guarded and the plain path do the same work. It can
  // capture by reference because it is called before the routine ends.
  const auto step = [&] {
    cup->sprite = full;
    stream->set_active(false);
  };
  if (guard_steps && controller) engine::guarded(*controller, "UnlockThisRoom", step);
  else step();
}

}  // namespace game
