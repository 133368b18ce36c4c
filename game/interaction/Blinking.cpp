/*
 * Toggles the object's last child in an endless coroutine that starts at each enable. The random
 * wait comes first, so an object just shown keeps its eyes open for at least 1.5 s.
 */
#include "game/interaction/Blinking.h"

#include "engine/core/Children.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {
// Looked up afresh on each use, so it follows changes in child order. With no children the index
// would be -1, hence the count check in `on_disable`.
engine::SceneObject& last_child(const engine::SceneObject& o) { return engine::child_at(o, o.transform().child_count() - 1); }
}  // namespace

void Blinking::reflect(engine::TypeBuilder<Blinking>& t) { t.routine("blink", &Blinking::blink); }

void Blinking::start() { engine::Time::set_time_scale(1.f); }

void Blinking::on_enable() { start_routine(blink(), "blink"); }

void Blinking::on_disable() {
  // Reappear with open eyes, whatever moment of the blink the object was hidden at.
  if (object().transform().child_count() > 0) last_child(object()).set_active(false);
}

engine::Routine<> Blinking::blink() {
  for (;;) {
    co_await engine::seconds(engine::Random::range(1.5f, 2.5f));
    last_child(object()).set_active(true);
    co_await engine::seconds(0.5);
    last_child(object()).set_active(false);
  }
}

}  // namespace game
