#include "game/interaction/DragAndDrop.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Guard.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "game/interaction/SceneHelpers.h"

namespace game {

engine::Ref<DragAndDrop> DragAndDrop::_instance;

namespace {
constexpr float pick_ray_length = 0.5f;  // world units
constexpr glm::vec3 character_scale{0.6f, 0.6f, 1.f};
constexpr glm::vec3 item_scale{1.f, 1.f, 1.f};
constexpr glm::vec3 brush_rotation{0.f, 0.f, -90.f};

// The carried look of the two brushes: their sprite at its native size, turned upright.
void show_as_brush(engine::SceneObject& o, const engine::Sprite& sprite) {
  auto& image = o.get<engine::ui::Image>();
  image.sprite = sprite;
  image.set_native_size();
  o.transform().set_local_euler_angles(brush_rotation);
}
}  // namespace

void DragAndDrop::reflect(engine::TypeBuilder<DragAndDrop>& t) {
  t.field("touchOffset", &DragAndDrop::touchOffset)
      .field("ItemParent", &DragAndDrop::ItemParent, engine::required)
      .field("dropSound", &DragAndDrop::dropSound, engine::required)
      .field("bucketSound", &DragAndDrop::bucketSound, engine::required)
      .field("CurrentScroll", &DragAndDrop::CurrentScroll, engine::required)
      .field("brush", &DragAndDrop::brush)
      .field("DustBrush", &DragAndDrop::DustBrush);
  t.op("DragOrPickUp", &DragAndDrop::DragOrPickUp).op("DropItem", &DragAndDrop::DropItem);
}

void DragAndDrop::start() { _instance = this; }

void DragAndDrop::update() {
  engine::guarded(*this, engine::place_of(*this, "Update"), [&] {
    if (HasInput()) {
      DragOrPickUp();
      return;
    }
    CurrentScroll->horizontal = true;
    if (draggingItem) DropItem();
  });
}

glm::vec2 DragAndDrop::CurrentTouchPosition() const {
  const glm::vec2 screen = engine::Input::mouse_position();
  return glm::vec2(screen_to_world({screen.x, screen.y, 0.f}));
}

bool DragAndDrop::HasInput() const { return engine::Input::get_mouse_button(0); }

void DragAndDrop::DragOrPickUp() {
  engine::guarded(*this, engine::place_of(*this, "DragOrPickUp"), [&] {
    const glm::vec2 p = CurrentTouchPosition();
    if (draggedObject && draggingItem) carry(p);
    else pick_up(p);
  });
}

void DragAndDrop::carry(glm::vec2 p) {
  CurrentScroll->horizontal = false;
  engine::SceneObject& item = *draggedObject;
  set_local_z(item, 0.f);
  item.transform().set_position({p.x + touchOffset.x, p.y + touchOffset.y, 0.f});
  auto& body = item.get<engine::Rigidbody2D>();
  body.set_gravity_scale(1.f);
  // The body falls under gravity between frames while the finger holds it in place; without
  // this the speed gathered over the whole carry would hurl the item down at the drop.
  body.set_velocity({0.f, 0.f});
  body.set_angular_velocity(0.f);
  if (item.compare_tag("character")) {
    item.get<engine::BoxCollider2D>().set_trigger(true);
    show_child(item, 0, true);
    show_child(item, 1, false);
    show_child(item, 2, false);
  }
  if (item.compare_tag("Brush")) show_as_brush(item, brush);
  if (item.compare_tag("DustBrush")) show_as_brush(item, DustBrush);
}

void DragAndDrop::pick_up(glm::vec2 p) {
  const auto hits = engine::Physics2D::raycast_all(p, p, pick_ray_length);
  if (hits.empty()) return;
  engine::SceneObject* hit = hits.front().object.get();
  if (!hit) return;
  if (hit->compare_tag("surface") || hit->compare_tag("char_bg")) return;

  draggingItem = true;
  draggedObject = hit;
  const glm::vec3 at = hit->transform().position();
  touchOffset = {at.x - p.x, at.y - p.y};
  engine::SceneObject& item = *hit;
  item.transform().set_local_scale(item.compare_tag("character") ? character_scale : item_scale);
  if (item.name() == "Scessor") item.get<engine::Animator>().set_enabled(true);
  if (item.name() == "DryMachine") {
    item.get<engine::ParticleSystem>().play();
    if (auto* sound = item.get_component<engine::AudioSource>(); sound && !sound->is_playing()) sound->play();
  }
  item.get<engine::Rigidbody2D>().set_simulated(true);
  item.get<engine::BoxCollider2D>().set_trigger(true);
  engine::SceneObject* parent = item.parent();
  if (!parent) throw std::runtime_error("'" + item.name() + "' has no parent");
  temp = parent;
  item.transform().set_parent(&*ItemParent, true);
  item.transform().set_as_last_sibling();
  set_local_z(item, 0.f);
  set_world_z(item, 0.f);
}

void DragAndDrop::DropItem() {
  engine::guarded(*this, engine::place_of(*this, "DropItem"), [&] {
    engine::SceneObject* item = draggedObject.get();
    if (!item) return;
    draggingItem = false;
    const bool character = item->compare_tag("character");
    if (!character) item->transform().set_local_scale(item_scale);
    item->transform().set_local_euler_angles({0.f, 0.f, 0.f});
    set_local_z(*item, 1.f);
    if (auto* own = item->get_component<engine::AudioSource>(); own && !own->is_playing()) own->play();
    if (item->name() == "Scessor") item->get<engine::Animator>().set_enabled(false);
    if (character) item->transform().set_local_scale(character_scale);
    if (item->name() == "bucket") bucketSound->play();
    else dropSound->play();
    if (item->name() == "DryMachine") {
      if (auto* fx = item->get_component<engine::ParticleSystem>()) fx->stop();
      if (auto* sound = item->get_component<engine::AudioSource>(); sound && sound->is_playing()) sound->stop();
    }
    if (item->compare_tag("car")) return;
    item->get<engine::BoxCollider2D>().set_trigger(false);
    draggedObject = nullptr;
  });
}

}  // namespace game
