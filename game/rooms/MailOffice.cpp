#include "game/rooms/MailOffice.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Children.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ads/AssignAdIds_Kiv.h"
#include "game/rewards/AchievementUpdater.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/SceneSteps.h"

namespace game {

using rooms::pick;
using rooms::pressed_object;

namespace {
constexpr const char* place = "UnlockThisRoom";
}  // namespace

void MailOffice::reflect(engine::TypeBuilder<MailOffice>& t) {
  t.field("musicNotes", &MailOffice::musicNotes)
      .field("TapBtn", &MailOffice::TapBtn)
      .field("happy", &MailOffice::happy)
      .field("sad", &MailOffice::sad)
      .field("Tea", &MailOffice::Tea)
      .field("Cup", &MailOffice::Cup)
      .field("FillCup", &MailOffice::FillCup)
      .field("EmptyCup", &MailOffice::EmptyCup)
      .field("frames1", &MailOffice::frames1)
      .field("frames3", &MailOffice::frames3);
  t.op("BathDoor23", &MailOffice::BathDoor23).op("BathDoor23n", &MailOffice::BathDoor23n);
  t.op("tap", &MailOffice::tap).op("Plant", &MailOffice::Plant).op("sink", &MailOffice::sink);
  t.op("Coffee", &MailOffice::Coffee).op("ChangeFrame1", &MailOffice::ChangeFrame1);
  t.op("ChangeFrame3", &MailOffice::ChangeFrame3).op("Phone", &MailOffice::Phone).op("AC", &MailOffice::AC);
  t.op("Light", &MailOffice::Light).op("Light1", &MailOffice::Light1).op("ToSelection", &MailOffice::ToSelection);
  t.routine("chk", &MailOffice::chk).routine("TapRecorder", &MailOffice::TapRecorder).routine("TeaComplete", &MailOffice::TeaComplete);
}

void MailOffice::start() { start_routine("chk"); }

engine::Routine<> MailOffice::chk() {
  AssignAdIds_Kiv::instance->ShowBanner();
  co_await engine::seconds(0.1);
  start_routine("chk");
}

void MailOffice::update() {
  // The newest music note floats up along its own up axis, one world unit a second.
  if (engine::SceneObject* note = temp.get()) {
    engine::Transform& t = note->transform();
    t.set_position(t.position() + t.rotation() * glm::vec3(0, 1, 0) * engine::Time::delta_time());
  }
}

void MailOffice::BathDoor23() { rooms::press_door(*this, "BathDoor23"); }
void MailOffice::BathDoor23n(engine::SceneObject* go) { rooms::apply_door(*this, "BathDoor23", go); }

// --- tape recorder -------------------------------------------------------------------------------

void MailOffice::tap() {
  engine::guarded(*this, place, [&] {
    if (!radio) cr = start_routine(TapRecorder(), "TapRecorder");
    else if (cr) stop_routine(cr);
    radio = !radio;  // flipped after the actions
  });
}

engine::Routine<> MailOffice::TapRecorder() {
  engine::Ref<engine::SceneObject> recorder = &pressed_object();
  for (int i = 0; i < 5; ++i) {
    temp = rooms::spawn_music_note(*pick(musicNotes), *TapBtn, recorder.get());
    co_await engine::seconds(0.5);
  }
}

// --- plant, water, tea, phone --------------------------------------------------------------------

void MailOffice::Plant() {
  engine::guarded(*this, place, [&] {
    const bool was = isPlant;
    isPlant = !isPlant;  // flipped first: the presses go sad, happy, sad...
    pressed_object().get<engine::ui::Image>().sprite = was ? happy : sad;
  });
}

void MailOffice::sink() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& go = pressed_object();
    rooms::run_sink_water(go, !isSink);
    if (!isSink) start_routine(sinkTimer(&go), "sinkTimer");
    isSink = !isSink;
  });
}

engine::Routine<> MailOffice::sinkTimer(engine::SceneObject* go) {
  engine::Ref<engine::SceneObject> sink_object = go;
  co_await engine::seconds(1);
  engine::child_component<engine::ParticleSystem>(*sink_object, 0).stop();
}

void MailOffice::Coffee() {
  engine::guarded(*this, place, [&] {
    Tea->set_active(true);
    Cup->sprite = EmptyCup;
    Tea->get<engine::Animation>().play();
    start_routine(TeaComplete(), "TeaComplete");
  });
}

engine::Routine<> MailOffice::TeaComplete() {
  co_await engine::seconds(3);
  engine::guarded(*this, place, [&] {
    Cup->sprite = FillCup;
    Tea->set_active(false);
  });
}

void MailOffice::Phone() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& go = pressed_object();
    engine::child_component<engine::Animation>(go, 0).play();
    start_routine(StopReceiver(&go), "StopReceiver");
  });
}

engine::Routine<> MailOffice::StopReceiver(engine::SceneObject* go) {
  engine::Ref<engine::SceneObject> phone = go;
  co_await engine::seconds(2);
  engine::guarded(*this, place, [&] { engine::child_component<engine::Animation>(*phone, 0).stop(); });
}

// --- frames, air conditioner, lights -------------------------------------------------------------

void MailOffice::ChangeFrame1() {
  engine::guarded(*this, place, [&] {
    AchievementUpdater::Instance->Add("panda_frame", 50);
    pressed_object().get<engine::ui::Image>().sprite = pick(frames1);
  });
}

void MailOffice::ChangeFrame3() {
  engine::guarded(*this, place, [&] { pressed_object().get<engine::ui::Image>().sprite = pick(frames3); });
}

void MailOffice::AC() {
  engine::guarded(*this, place, [&] {
    engine::SceneObject& air = engine::child_at(pressed_object(), 0);
    if (isAC) {
      air.get<engine::Animation>().stop();
      air.get<engine::AudioSource>().stop();
      air.get<engine::ui::Image>().set_fill_amount(0);
    } else {
      air.get<engine::Animation>().play();
      air.get<engine::AudioSource>().play();
    }
    isAC = !isAC;  // flipped after the actions
  });
}

void MailOffice::Light() {
  engine::guarded(*this, place, [&] {
    const bool was = isLight;
    isLight = !isLight;  // the first press hides the light
    engine::set_child_active(pressed_object(), 0, was);
  });
}

void MailOffice::Light1() {
  engine::guarded(*this, place, [&] {
    const bool was = isLight1;
    isLight1 = !isLight1;
    engine::set_child_active(pressed_object(), 0, was);
  });
}

void MailOffice::ToSelection() {
  step_ad_sequence();
  engine::SceneManager::load_scene("Selection");
}

}  // namespace game
