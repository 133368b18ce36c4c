#include "game/rooms/FinalScene.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/rooms/EatingBiteMarks.h"

namespace game {

void FinalScene::reflect(engine::TypeBuilder<FinalScene>&) {}

// Not guarded: a scene without "eatingsound" or "DepthMask" ends the press with the engine's report.
void FinalScene::AddMask(float x, float y) {
  engine::log::info("Rect Start");
  if (x > min_x && x < max_x && y > min_y && y < max_y) {
    engine::SceneObject* sound = engine::SceneObject::find("eatingsound");
    if (!sound) throw std::runtime_error("no object named \"eatingsound\"");
    sound->get<engine::AudioSource>().play();
    eating::place_bite_mark({x, y, 0.f});
    engine::log::info("In To The Rect Start");
  }
  engine::log::info("Rect End");
}

}  // namespace game
