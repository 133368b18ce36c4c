/*
 * A single endless routine swaps the sprite on the object's Image between the two reflected
 * sprites, and each enabling of the object starts it.
 */
#include "game/interaction/MouthTalk.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void MouthTalk::reflect(engine::TypeBuilder<MouthTalk>& t) {
  t.field("OpenMouth", &MouthTalk::OpenMouth).field("CloseMouth", &MouthTalk::CloseMouth);
  t.routine("talk", &MouthTalk::talk);
}

// The time scale belongs to the whole game, so this sets it for everything, not just the mouth.
void MouthTalk::start() { engine::Time::set_time_scale(1.f); }

void MouthTalk::on_enable() { start_routine(talk(), "talk"); }

engine::Routine<> MouthTalk::talk() {
  for (;;) {
    // The wait comes first, so the image keeps its scene sprite until the first closing.
    co_await engine::seconds(engine::Random::range(1.5f, 2.5f));
    object().get<engine::ui::Image>().sprite = CloseMouth;
    co_await engine::seconds(0.5);
    object().get<engine::ui::Image>().sprite = OpenMouth;
  }
}

}  // namespace game
