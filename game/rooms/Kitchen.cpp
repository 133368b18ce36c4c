#include "game/rooms/Kitchen.h"

#include "engine/core/Guard.h"
#include "engine/core/Project.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/props/Sink.h"
#include "game/props/TapeRecorder.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/ovenCollider.h"

namespace game {

using rooms::place;
using rooms::pressed_object;

// Set by start() and emptied by reset_class_state().
engine::Ref<Kitchen> Kitchen::Instance;

namespace {
constexpr float oven_door_drop = 1.5f;  // world units the big oven's door folds down when it opens

// Throws when the project has no such layer, so a press stops at that step and never goes on with
// an invalid index.
int layer_named(const char* name) {
  const auto layer = engine::Project::layer(name);
  if (!layer) throw std::runtime_error(std::string("no layer named ") + name);
  return *layer;
}
}  // namespace

void Kitchen::reflect(engine::TypeBuilder<Kitchen>& t) {
  t.field("ovenClose", &Kitchen::ovenClose)
      .field("ovenOpen", &Kitchen::ovenOpen)
      .field("ovenopen", &Kitchen::ovenopen)
      .field("ovenParticles", &Kitchen::ovenParticles)
      .field("OvenCol", &Kitchen::OvenCol);
  rooms::forward_doors(t, {"Door1", "Door2", "Door3", "BathDoor23"});
  rooms::forward(t, {{"SmallOven", rooms::press_door}, {"tap", rooms::press<TapeRecorder>}, {"Coffee", rooms::pour_tea},
                     {"sink", rooms::press<Sink>}, {"ToSelection", rooms::press_back}});
  rooms::forward_door_pose(t, "SmallOvenNew", "SmallOven");
  t.op("Oven", &Kitchen::Oven, engine::guard_at(place));
}

void Kitchen::start() {
  Instance = this;
  rooms::start_banner_loop(*this);
}

// Each door operation forwards to the door prop that serves it (door 1's prop holds its own,
// larger apply pair).

void Kitchen::Oven() {
  engine::SceneObject& door = pressed_object();
  engine::SceneObject& zone = ovenCollider::Instance->object();
  engine::Transform& t = door.transform();
  const glm::vec3 p = t.position();
  if (ovenopen) {
    OvenCol->get<engine::BoxCollider2D>().set_trigger(true);
    zone.set_layer(layer_named("UI"));
    door.get<engine::BoxCollider2D>().set_enabled(true);
    // Anything counted, even a count driven below zero, bakes.
    if (ovenCollider::Instance->itemCounter != 0) ovenParticles->set_active(true);
    door.get<engine::ui::Image>().sprite = ovenClose;
    t.set_position({p.x, p.y + oven_door_drop, p.z});
  } else {
    OvenCol->get<engine::BoxCollider2D>().set_trigger(false);
    zone.set_layer(layer_named("Ignore Raycast"));
    door.get<engine::BoxCollider2D>().set_enabled(false);
    door.set_layer(layer_named("Ignore Raycast"));
    ovenParticles->set_active(false);
    door.get<engine::ui::Image>().sprite = ovenOpen;
    t.set_position({p.x, p.y - oven_door_drop, p.z});
  }
  ovenopen = !ovenopen;  // only after every step succeeded
}

}  // namespace game
