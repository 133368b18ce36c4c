/*
 * Binds the surgery's press names to handlers, sending the shared props to the room helpers and
 * running the bathroom door and the curtains here. start records where the room stands, and
 * BathDoor23 adds the distance scrolled since then to its fixed poses. Each curtain has its own
 * flag, which flips on a press and picks the width to tween to.
 */
#include "game/rooms/Dentist.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/props/Door.h"
#include "game/props/AirConditioner.h"
#include "game/props/Light.h"
#include "game/props/PictureFrame.h"
#include "game/props/Sink.h"
#include "game/props/TwoLooks.h"
#include "game/rooms/RoomMechanics.h"

namespace game {

using rooms::place;
using rooms::pressed_object;

namespace {
// Narrows a curtain to a quarter of its width, or widens it back, over `seconds`.
void tween_curtain(engine::Ref<engine::SceneObject>& curtain, bool was_narrow, float seconds) {
  engine::SceneObject& c = *curtain;
  // The scale tween sets all three axes, so the present z is read and passed back unchanged.
  const float z = c.transform().local_scale().z;
  engine::tween::scale_to(c, {was_narrow ? 1.f : 0.25f, 1.f, z}, {.duration = seconds, .ease = engine::Ease::linear});
}
}  // namespace

void Dentist::reflect(engine::TypeBuilder<Dentist>& t) {
  t.field("curtainParent", &Dentist::curtainParent)
      .field("curtains", &Dentist::curtains)
      .field("room", &Dentist::room);
  rooms::forward_doors(t, {"Door1", "Door2", "Door3", "Door4"});
  rooms::forward_door_pose(t, "BathDoor23n", "BathDoor23");
  rooms::forward(t, {{"sink", rooms::press<Sink>}, {"Coffee", rooms::pour_tea}, {"Phone", rooms::ring_phone},
                     {"StandLamp", rooms::press<Light>}, {"ChangeFrame1", rooms::press<PictureFrame>},
                     {"ChangeFrame2", rooms::press<PictureFrame>}, {"AC", rooms::press<AirConditioner>},
                     {"Plant", rooms::press<TwoLooks>}, {"Bottle", rooms::press<TwoLooks>},
                     {"ToSelection", rooms::press_back}});
  t.op("BathDoor23", &Dentist::BathDoor23, engine::guard_at(place));
  t.op("Curtain", &Dentist::Curtain, engine::guard_at(place)).op("Curtain2", &Dentist::Curtain2, engine::guard_at(place));
}

void Dentist::start() {
  // Must be taken before the room scrolls, as room_shift measures from it.
  if (engine::SceneObject* r = room.get()) room_start_ = r->transform().position();
  rooms::start_banner_loop(*this);
}

// How far the room has moved since start, or zero when no room is set. If it has scrolled by -5 in
// x, the closed door goes to 7.35 - 5 = 2.35.
glm::vec3 Dentist::room_shift() const {
  const engine::SceneObject* r = room.get();
  return r ? r->transform().position() - room_start_ : glm::vec3(0.f);
}

// The one door with fixed poses and no stored key; its prop holds its state and looks.
// The state flips first: a leaf that cannot be moved still leaves the door flipped.
void Dentist::BathDoor23() {
  Door& door = Door::serving("BathDoor23");
  // The old state is kept because the flag flips before the branch below, which must still choose
  // by how the door was.
  const bool was_closed = door.closed;
  door.closed = !door.closed;
  engine::SceneObject& leaf = pressed_object();
  auto& image = leaf.get<engine::ui::Image>();
  engine::Transform& t = leaf.transform();
  if (was_closed) {
    engine::log::info("chk2");
    image.sprite = door.open;
    t.set_position(glm::vec3(4.f, 1.7f, 0.f) + room_shift());
    // The open leaf is drawn at half width and further left (x 4 against 7.35); the other branch
    // restores the full width.
    t.set_local_scale({0.5f, 1.f, 0.f});
  } else {
    engine::log::info("chk1");
    image.sprite = door.close;
    t.set_position(glm::vec3(7.35f, 1.7f, 0.f) + room_shift());
    t.set_local_scale({1.f, 1.f, 0.f});
  }
}

void Dentist::Curtain() {
  const bool was = isCurtain;
  isCurtain = !isCurtain;  // flips even when the tween cannot start
  tween_curtain(curtainParent, was, 1.f);
}

// Works like Curtain but with its own flag and object, and in half the time, so the two curtains
// move independently.
void Dentist::Curtain2() {
  const bool was = isCurtain2;
  isCurtain2 = !isCurtain2;
  tween_curtain(curtains, was, 0.5f);
}

}  // namespace game
