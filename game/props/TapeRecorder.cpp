/*
 * Spawns music notes from a routine that presses start and stop, and moves one note per frame. The
 * two sides share temp: play stores each new note there and update moves whatever it holds, so an
 * older note is no longer moved from here.
 */
#include "game/props/TapeRecorder.h"

#include "engine/core/Time.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

void TapeRecorder::reflect(engine::TypeBuilder<TapeRecorder>& t) {
  t.field("operation", &TapeRecorder::operation).field("notes", &TapeRecorder::notes).field("button", &TapeRecorder::button);
}

void TapeRecorder::update() {
  if (engine::SceneObject* note = temp.get()) {
    engine::Transform& t = note->transform();
    // Up is the note's own y axis, so a tilted note drifts along its tilt.
    t.set_position(t.position() + t.rotation() * glm::vec3(0, 1, 0) * engine::Time::delta_time());
  }
}

void TapeRecorder::press(engine::SceneObject& recorder) {
  if (!radio) run_ = start_routine(play(engine::Ref<engine::SceneObject>(&recorder)), "TapRecorder");
  else if (run_) stop_routine(run_);
  radio = !radio;  // flipped after the actions
}

engine::Routine<> TapeRecorder::play(engine::Ref<engine::SceneObject> recorder) {
  for (int i = 0; i < 5; ++i) {
    temp = rooms::spawn_music_note(*rooms::pick(notes), *button, recorder.get());
    co_await engine::seconds(0.5);
  }
}

}  // namespace game
