/*
 * Polls the primary button and turns it into a carry: while it is down, update sends each frame to
 * DragOrPickUp, which carries the held item or, with none held, tries to pick one up. The first
 * frame without the button hands a held item to DropItem. draggingItem and draggedObject keep that
 * state between frames, while lifted_ and its two saved values let the raised drawing order be
 * undone. Separately, late_update pulls the room's draggable items back inside room_bounds,
 * whether carried or loose.
 */
#include "game/interaction/DragAndDrop.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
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

// Whether a user-interface element drawn in front of `item` lies under the screen point (an open
// panel, the star bar): the press belongs to that element, not to the item behind it.
bool covered_by_ui(const engine::SceneObject& item, glm::vec2 screen) {
  engine::ui::Graphic* g = engine::ui::EventSystem::raycast(screen);
  if (!g) return false;
  const engine::SceneObject& top = g->object();
  // The item and its own children do not count as cover, otherwise an item with a picture on a
  // child could block its own pick-up.
  if (&top == &item || top.transform().is_child_of(item)) return false;
  return engine::ui::drawn_above(top, item);
}

// The world rectangle of a user-interface element's rect (its corners through its transform).
engine::Bounds2D world_rect(const engine::SceneObject& o) {
  const engine::Transform& t = o.transform();
  const glm::vec2 size = t.size();
  // Corners are measured from the pivot: a size of (100, 40) with pivot (0.5, 0) gives lo (-50, 0)
  // and hi (50, 40).
  const glm::vec2 lo = -t.pivot() * size, hi = (glm::vec2(1.f) - t.pivot()) * size;
  // The box starts inverted so that the first corner sets both ends. lowest() is needed because
  // min() of a float is the smallest positive value, not the most negative one.
  engine::Bounds2D b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  // All four corners are transformed, since under a rotation any of them may become the outermost
  // one.
  for (const glm::vec2 c : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    const glm::vec2 w(t.local_to_world() * glm::vec4(c, 0.f, 1.f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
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
}

void DragAndDrop::start() {
  _instance = this;
  // Only a warning: keep_in_room returns at once without the rect, and dragging works as usual.
  if (!room_bounds)
    engine::log::warningf("DragAndDrop on '{}': room_bounds is not set, so nothing keeps items inside the room", object().name());
}

void DragAndDrop::late_update() {
  engine::guarded(*this, engine::place_of(*this, "KeepInRoom"), [&] { keep_in_room(); });
}

// Every draggable item inside room_bounds (carried or not) stays inside its rect: one pushed
// across an edge is moved back in, and one that ended up wholly outside (fallen through the
// floor, shot past a wall) comes back to the room's middle height at the nearest x, at rest.
void DragAndDrop::keep_in_room() {
  engine::SceneObject* room_object = room_bounds.get();
  if (!room_object || !room_object->active_in_hierarchy()) return;
  const engine::Bounds2D room = world_rect(*room_object);
  std::vector<engine::SceneObject*> items;
  collect_draggables(*room_object, items);
  for (engine::SceneObject* item : items) {
    auto& collider = item->get<engine::BoxCollider2D>();
    if (!collider.enabled()) continue;
    const engine::Bounds2D b = collider.bounds();
    glm::vec2 shift{0.f};
    // Lost means no overlap at all on at least one axis. The comparisons are strict, so a box that
    // just touches an edge from outside is not lost and is simply shifted in.
    const bool lost = b.max.x < room.min.x || b.min.x > room.max.x || b.max.y < room.min.y || b.min.y > room.max.y;
    for (int axis = 0; axis < 2; ++axis) {
      // An item at least as large as the room cannot fit between both edges, so it is centred on
      // that axis instead of being pushed from one edge to the other. Otherwise the shift is just
      // the overhang: in a room spanning x 0 to 10, a box from 9 to 11 moves by -1.
      if (b.size()[axis] >= room.size()[axis]) shift[axis] = room.center()[axis] - b.center()[axis];
      else if (b.min[axis] < room.min[axis]) shift[axis] = room.min[axis] - b.min[axis];
      else if (b.max[axis] > room.max[axis]) shift[axis] = room.max[axis] - b.max[axis];
    }
    // Replaces the vertical shift found above but leaves the horizontal one. With a room from y 0
    // to 6 and a box from -5 to -4, the shift is 3 - (-4.5) = 7.5, which puts the box's centre at
    // 3.
    if (lost) shift.y = room.center().y - b.center().y;
    if (shift == glm::vec2(0.f)) continue;
    engine::Transform& t = item->transform();
    // The shift is measured on the collider but added to the transform, so it holds even when the
    // collider is not centred on the object's position.
    t.set_position(t.position() + glm::vec3(shift, 0.f));
    auto& body = item->get<engine::Rigidbody2D>();
    glm::vec2 v = body.velocity();
    // Only the corrected axis loses its speed, so an item pressed against a side wall goes on
    // falling along it.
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
  engine::guarded(*this, engine::place_of(*this, "Update"), [&] {
    if (HasInput()) {
      DragOrPickUp();
      return;
    }
    // Set on each frame without the button, so scrolling comes back even when the carried item
    // vanished before it could be dropped.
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
    // pick_up is tried again on every frame the button stays down, so a press that starts on an
    // empty spot can still take an item once the pointer slides onto it.
    if (draggedObject && draggingItem) carry(p);
    else pick_up(p);
  });
}

void DragAndDrop::carry(glm::vec2 p) {
  CurrentScroll->horizontal = false;
  engine::SceneObject& item = *draggedObject;
  set_local_z(item, 0.f);
  // The position is rebuilt from the pointer each frame rather than moved by a step, so no error
  // adds up: pointer (3, 2) with offset (0.5, -1) gives (3.5, 1).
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
  // The first surface or draggable item decides; colliders that only block or are pressed (door
  // frames, a character's mouth zone) are looked through, never carried.
  engine::SceneObject* hit = nullptr;
  for (const auto& h : hits) {
    engine::SceneObject* o = h.object.get();
    if (!o) continue;
    // Order of the hits matters: a surface met before any draggable item ends the attempt, while
    // one behind the item is never reached because the loop stops at the item.
    if (o->compare_tag("surface") || o->compare_tag("char_bg")) return;
    if (is_draggable(*o)) {
      hit = o;
      break;
    }
  }
  if (!hit) return;
  // This test works in screen pixels, unlike the hit search above, which uses the world point `p`.
  if (covered_by_ui(*hit, engine::Input::mouse_position())) return;

  draggingItem = true;
  draggedObject = hit;
  const glm::vec3 at = hit->transform().position();
  // Keeps the item from jumping to the pointer: grabbed at (4.5, 2.5) while standing at (5, 2), it
  // gets the offset (0.5, -0.5), and carry adds that back.
  touchOffset = {at.x - p.x, at.y - p.y};
  engine::SceneObject& item = *hit;
  item.transform().set_local_scale(item.compare_tag("character") ? character_scale : item_scale);
  if (item.name() == "Scessor") item.get<engine::Animator>().set_enabled(true);
  if (item.name() == "DryMachine") {
    item.get<engine::ParticleSystem>().play();
    if (auto* sound = item.get_component<engine::AudioSource>(); sound && !sound->is_playing()) sound->play();
  }
  item.get<engine::Rigidbody2D>().set_simulated(true);
  // A trigger does not push other bodies, so the item passes through the furniture during the
  // carry. DropItem makes the collider solid again.
  item.get<engine::BoxCollider2D>().set_trigger(true);
  engine::SceneObject* parent = item.parent();
  if (!parent) throw std::runtime_error("'" + item.name() + "' has no parent");
  // Must be noted before set_parent below, which replaces the parent.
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
    // Undoes the local depth of 0 that pick_up and carry give the item while it is held.
    set_local_z(*item, 1.f);
    if (auto* own = item->get_component<engine::AudioSource>(); own && !own->is_playing()) own->play();
    if (item->name() == "Scessor") item->get<engine::Animator>().set_enabled(false);
    if (character) item->transform().set_local_scale(character_scale);
    if (item->name() == "bucket") bucketSound->play();
    else dropSound->play();
    // Comes after the general start of the item's own sound above, so the machine ends up silent
    // whether or not its sound was running at the drop.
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
