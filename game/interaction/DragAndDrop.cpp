#include "game/interaction/DragAndDrop.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/interaction/SceneHelpers.h"
#include "game/panel/characterbg_script.h"
#include "game/panel/hearts.h"

namespace game {

engine::Ref<DragAndDrop> DragAndDrop::_instance;

namespace {
constexpr glm::vec3 character_scale{0.6f, 0.6f, 1.f};
constexpr glm::vec3 item_scale{1.f, 1.f, 1.f};
constexpr glm::vec3 brush_rotation{0.f, 0.f, -90.f};
constexpr int carried_pose = 0;
constexpr int standing_pose = 2;
constexpr float resting_speed = 0.05f;   // world units per second
constexpr float resting_seconds = 0.2f;  // this still, a dropped item has landed
constexpr float button_gap = 0.1f;       // world units left between a resting item and a button

// The carried look of the two brushes: their sprite at its native size, turned upright.
void show_as_brush(engine::SceneObject& o, const engine::Sprite& sprite) {
  auto& image = o.get<engine::ui::Image>();
  image.sprite = sprite;
  image.set_native_size();
  o.transform().set_local_euler_angles(brush_rotation);
}

// The world rectangle the main camera shows (the whole frame).
engine::Bounds2D frame_rect() {
  const glm::vec2 a(screen_to_world({0.f, 0.f, 0.f}));
  const glm::vec2 b(screen_to_world({static_cast<float>(engine::logical_width), static_cast<float>(engine::logical_height), 0.f}));
  return {glm::min(a, b), glm::max(a, b)};
}

engine::Bounds2D intersect(const engine::Bounds2D& a, const engine::Bounds2D& b) {
  engine::Bounds2D r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  // Apart (cannot happen with a room that fills the frame): keep the first.
  if (r.min.x > r.max.x || r.min.y > r.max.y) return a;
  return r;
}

// Walks the tree depth first and appends to `out`, a parent before its children. An inactive
// object ends its whole branch, and a draggable object is still searched for further items beneath
// it.
void collect_draggables(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (DragAndDrop::is_draggable(o)) out.push_back(&o);
  for (engine::SceneObject* c : o.transform().children()) collect_draggables(*c, out);
}
}  // namespace

bool DragAndDrop::is_draggable(const engine::SceneObject& o) {
  const auto* body = o.get_component<engine::Rigidbody2D>();
  // A static body fails the test, which is what keeps fixed scenery with a box and an image from
  // being carried or moved by keep_in_room.
  return body && body->body_type() != engine::BodyType2D::static_ && o.get_component<engine::BoxCollider2D>() &&
         o.get_component<engine::ui::Image>();
}

void DragAndDrop::reflect(engine::TypeBuilder<DragAndDrop>& t) {
  t.field("touchOffset", &DragAndDrop::touchOffset)
      .field("ItemParent", &DragAndDrop::ItemParent, engine::required)
      .field("dropSound", &DragAndDrop::dropSound, engine::required)
      .field("bucketSound", &DragAndDrop::bucketSound, engine::required)
      .field("CurrentScroll", &DragAndDrop::CurrentScroll, engine::required)
      .field("brush", &DragAndDrop::brush)
      .field("DustBrush", &DragAndDrop::DustBrush)
      .field("room_bounds", &DragAndDrop::room_bounds);
  t.op("DragOrPickUp", &DragAndDrop::DragOrPickUp).op("DropItem", &DragAndDrop::DropItem);
  t.hook<engine::Hook::update>(engine::guard);
}

void DragAndDrop::start() {
  _instance = this;
  // Only a warning: keep_in_room returns at once without the rect, and dragging works as usual.
  if (!room_bounds)
    engine::log::warningf("DragAndDrop on '{}': room_bounds is not set, so nothing keeps items inside the room", object().name());
}

void DragAndDrop::on_enable() { engine::ui::EventSystem::add_receiver(*this); }

void DragAndDrop::on_disable() {
  engine::ui::EventSystem::remove_receiver(*this);
  pressed_ = false;
  press_target_ = nullptr;
}

engine::SceneObject* DragAndDrop::choose_press_target(const std::vector<engine::SceneObject*>& under_pointer) {
  for (engine::SceneObject* o : under_pointer) {
    if (!o) continue;
    if (o->compare_tag("surface") || o->compare_tag("char_bg")) return nullptr;
    if (is_draggable(*o)) return o;
  }
  return nullptr;
}

void DragAndDrop::on_press_taken(engine::SceneObject& target, glm::vec2 screen) {
  pressed_ = true;
  press_screen_ = screen;
  press_target_ = &target;
}

void DragAndDrop::on_press_held(glm::vec2 screen) { press_screen_ = screen; }

void DragAndDrop::on_press_ended(glm::vec2 screen) {
  pressed_ = false;
  press_screen_ = screen;
}

void DragAndDrop::late_update() {
  engine::guarded(*this, engine::place_of(*this, "KeepInRoom"), [&] { keep_in_room(); });
  engine::guarded(*this, engine::place_of(*this, "Settle"), [&] { settle(); });
}

// Dropped items are watched until they come to rest.
void DragAndDrop::settle() {
  const float dt = engine::Time::delta_time();
  std::erase_if(settling_, [&](Settling& s) {
    engine::SceneObject* o = s.item.get();
    if (!o || !o->active_in_hierarchy() || (draggingItem && draggedObject.get() == o)) return true;
    if (const hearts* panel = hearts::Instance(); panel && panel->in_a_list(*o)) return true;
    const auto* body = o->get_component<engine::Rigidbody2D>();
    if (!body) return true;
    s.still_seconds = glm::length(body->velocity()) < resting_speed ? s.still_seconds + dt : 0.f;
    if (s.still_seconds < resting_seconds) return false;
    come_to_rest(*o);
    return true;
  });
}

// A character no seat or standing spot has posed (it still shows its carried pose) stands; and
// the item's press area is cleared of the buttons drawn in front of it.
void DragAndDrop::come_to_rest(engine::SceneObject& item) {
  if (item.compare_tag("character")) {
    const engine::SceneObject* carried = item.transform().child(carried_pose);
    if (carried && carried->active_self()) {
      show_child(item, 0, false);
      show_child(item, 1, false);
      show_child(item, standing_pose, true);
    }
  }
  clear_buttons(item);
}

// Looks at the middle and four inner points of the item's collider: a button of the frame (not
// a prop of the room) drawn in front of any of them makes the item slide sideways just clear of
// it, on the side that stays in the frame and the room with the shorter slide. Panels and bars
// (no button) are left alone.
void DragAndDrop::clear_buttons(engine::SceneObject& item) {
  engine::ui::Camera* cam = engine::ui::Camera::main();
  engine::SceneObject* room_object = room_bounds.get();
  auto* collider = item.get_component<engine::BoxCollider2D>();
  if (!cam || !collider) return;
  const engine::Bounds2D area = room_object ? intersect(world_rect(*room_object), frame_rect()) : frame_rect();
  for (int tries = 0; tries < 3; ++tries) {
    const engine::Bounds2D b = collider->bounds();
    const glm::vec2 lo = glm::mix(b.min, b.max, 0.2f), hi = glm::mix(b.min, b.max, 0.8f);
    const engine::SceneObject* button = nullptr;
    for (const glm::vec2 p : {b.center(), lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
      const glm::vec3 screen = cam->world_to_screen({p.x, p.y, 0.f});
      engine::ui::Graphic* g = engine::ui::EventSystem::raycast({screen.x, screen.y});
      if (!g) continue;
      const engine::SceneObject& top = g->object();
      if (&top == &item || top.transform().is_child_of(item) || !engine::ui::drawn_above(top, item)) continue;
      // Only the frame's own buttons (the panel's toggle, Back); a room's prop may hold the item.
      if (!top.get_component<engine::ui::Button>() || (room_object && top.transform().is_child_of(*room_object))) continue;
      button = &top;
      break;
    }
    if (!button) return;
    const engine::Bounds2D r = world_rect(*button);
    const float left = r.min.x - button_gap - b.max.x, right = r.max.x + button_gap - b.min.x;
    const bool left_fits = b.min.x + left >= area.min.x, right_fits = b.max.x + right <= area.max.x;
    float shift = 0.f;
    if (left_fits && (!right_fits || -left < right)) shift = left;
    else if (right_fits) shift = right;
    else return;
    engine::Transform& t = item.transform();
    t.set_position(t.position() + glm::vec3(shift, 0.f, 0.f));
    engine::log::infof("DragAndDrop: '{}' slid out from under '{}'", item.name(), button->name());
  }
}

// Every draggable item inside room_bounds (carried or not) stays inside its rect: one pushed
// across an edge is moved back in, and one that ended up wholly outside (fallen through the
// floor, shot past a wall) comes back to the room's middle height at the nearest x, at rest.
// The carried item also stays inside the frame, so it is let go where the child can see and
// take it again, whichever way the room is scrolled.
void DragAndDrop::keep_in_room() {
  engine::SceneObject* room_object = room_bounds.get();
  if (!room_object || !room_object->active_in_hierarchy()) return;
  const engine::Bounds2D whole_room = world_rect(*room_object);
  const engine::SceneObject* carried = draggingItem ? draggedObject.get() : dropped_.get();
  dropped_ = nullptr;
  const engine::Bounds2D in_view = carried ? intersect(whole_room, frame_rect()) : whole_room;
  std::vector<engine::SceneObject*> items;
  collect_draggables(*room_object, items);
  for (engine::SceneObject* item : items) {
    auto& collider = item->get<engine::BoxCollider2D>();
    if (!collider.enabled()) continue;
    const engine::Bounds2D room = item == carried ? in_view : whole_room;
    const engine::Bounds2D b = collider.bounds();
    glm::vec2 shift{0.f};
    const bool lost = b.max.x < room.min.x || b.min.x > room.max.x || b.max.y < room.min.y || b.min.y > room.max.y;
    for (int axis = 0; axis < 2; ++axis) {
      if (b.size()[axis] >= room.size()[axis]) shift[axis] = room.center()[axis] - b.center()[axis];
      else if (b.min[axis] < room.min[axis]) shift[axis] = room.min[axis] - b.min[axis];
      else if (b.max[axis] > room.max[axis]) shift[axis] = room.max[axis] - b.max[axis];
    }
    if (lost) shift.y = room.center().y - b.center().y;
    if (shift == glm::vec2(0.f)) continue;
    engine::Transform& t = item->transform();
    t.set_position(t.position() + glm::vec3(shift, 0.f));
    auto& body = item->get<engine::Rigidbody2D>();
    glm::vec2 v = body.velocity();
    for (int axis = 0; axis < 2; ++axis)
      if (shift[axis] != 0.f) v[axis] = 0.f;
    if (lost) v = {0.f, 0.f};
    body.set_velocity(v);
    if (lost) engine::log::infof("DragAndDrop: '{}' was outside the room and is back in it", item->name());
  }
}

void DragAndDrop::lift_drawing(engine::SceneObject& item) {
  // Any earlier item gets its order back first, because the fields below hold the saved values of
  // one item only.
  restore_drawing();
  auto* g = item.get_component<engine::ui::Graphic>();
  if (!g) return;
  lifted_ = &item;
  lifted_override_ = g->override_sorting;
  lifted_order_ = g->sorting_order;
  g->override_sorting = true;
  g->sorting_order = carried_sorting_order;
}

void DragAndDrop::restore_drawing() {
  // With nothing lifted, or the item or its graphic gone, there is nothing to write back, so
  // repeated calls do no harm.
  if (engine::SceneObject* o = lifted_.get())
    if (auto* g = o->get_component<engine::ui::Graphic>()) {
      g->override_sorting = lifted_override_;
      g->sorting_order = lifted_order_;
    }
  lifted_ = nullptr;
}

void DragAndDrop::update() {
  if (HasInput()) {
    DragOrPickUp();
    return;
  }
  CurrentScroll->horizontal = true;
  if (draggingItem) DropItem();
}

glm::vec2 DragAndDrop::CurrentTouchPosition() const {
  return glm::vec2(screen_to_world({press_screen_.x, press_screen_.y, 0.f}));
}

bool DragAndDrop::HasInput() const { return pressed_; }

void DragAndDrop::DragOrPickUp() {
  engine::guarded(*this, engine::place_of(*this, "DragOrPickUp"), [&] {
    const glm::vec2 p = CurrentTouchPosition();
    // pick_up is tried again on every frame the button stays down, so a press that starts on an
    // empty spot can still take an item once the pointer slides onto it.
    if (draggedObject && draggingItem) carry(p);
    else pick_up(p);
  });
}

void DragAndDrop::carry(glm::vec2 p) {
  CurrentScroll->horizontal = false;
  carried_ = true;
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

// Takes what the held press reached (once: a later pick-up needs a new press).
void DragAndDrop::pick_up(glm::vec2 p) {
  engine::SceneObject* hit = press_target_.get();
  press_target_ = nullptr;
  if (!hit || !hit->active_in_hierarchy() || !is_draggable(*hit)) return;

  draggingItem = true;
  carried_ = false;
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
  lift_drawing(item);
}

void DragAndDrop::DropItem() {
  engine::guarded(*this, engine::place_of(*this, "DropItem"), [&] {
    engine::SceneObject* item = draggedObject.get();
    if (!item) return;
    draggingItem = false;
    restore_drawing();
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
    // Let go over its open list, never having left it: back to its spot there.
    if (character && item->get_component<characterbg_script>())
      if (hearts* panel = hearts::Instance(); panel && panel->over_open_list(CurrentTouchPosition()) && panel->send_home(*item, false)) {
        draggedObject = nullptr;
        return;
      }
    item->get<engine::BoxCollider2D>().set_trigger(false);
    // A press let go before any carry step still leaves the item to fall, wherever it was taken
    // from (the carry step gives it gravity; what a holder set since then stays).
    if (!carried_) item->get<engine::Rigidbody2D>().set_gravity_scale(1.f);
    draggedObject = nullptr;
    // Its rotation and size are back to their room look: the frame holds it once more this frame.
    dropped_ = item;
    std::erase_if(settling_, [&](const Settling& s) { return s.item.get() == item; });
    settling_.push_back({item, 0.f});
  });
}

}  // namespace game
