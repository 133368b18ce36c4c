/*
 * Ties live scene objects to stable path names and copies their state to and from a RoomRecord.
 * index_scene comes first, since it fills the path tables and kept lists that capture and apply
 * both walk. apply resolves the whole record into work lists, then restores objects, sibling
 * order, scroll and props, and destroys what is gone last. What it destroys still exists until the
 * frame ends, so it notes those ids in the two leaving sets, and a capture in the same frame
 * treats them as absent.
 */
#include "game/memory/RoomSnapshot.h"

#include <algorithm>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Image.h"
#include "game/interaction/DragAndDrop.h"
#include "game/panel/characterbg_script.h"

namespace game::memory {

namespace {

// One bit per child in a std::uint32_t, so 32 is the highest limit the masks can carry.
constexpr int max_children = 32;
constexpr int seated_pose = 1;
constexpr int seated_extras = 2;  // the seated pose's body and bib (the dentist's chair shows them)
constexpr float resting_speed = 0.05f;

bool is_character(const engine::SceneObject& o) { return o.compare_tag("character"); }

// Bit i is child i's own active flag, so a hidden parent does not clear it. Children 0 and 2 on,
// child 1 off gives binary 101, which is 5.
std::uint32_t shown_children(const engine::SceneObject& o, int limit) {
  std::uint32_t bits = 0;
  const auto& children = o.transform().children();
  for (int i = 0; i < std::min<int>(limit, static_cast<int>(children.size())); ++i)
    if (children[static_cast<std::size_t>(i)]->active_self()) bits |= 1u << i;
  return bits;
}

void show_children(engine::SceneObject& o, std::uint32_t bits, int limit) {
  // A copy, so the loop keeps a steady list even if switching a child changes the hierarchy.
  const std::vector<engine::SceneObject*> children = o.transform().children();
  for (int i = 0; i < std::min<int>(limit, static_cast<int>(children.size())); ++i) {
    const bool on = (bits >> i) & 1u;
    // Only children that differ are switched; those beyond the limit keep their state.
    if (children[static_cast<std::size_t>(i)]->active_self() != on) children[static_cast<std::size_t>(i)]->set_active(on);
  }
}

// shown_children looks one level deep, so the parts inside the seated pose need a mask of their
// own. It is 0 for anything but a character and for a character without that child.
std::uint32_t pose_children(const engine::SceneObject& o) {
  if (!is_character(o)) return 0;
  const engine::SceneObject* seated = o.transform().child(seated_pose);
  return seated ? shown_children(*seated, seated_extras) : 0;
}

}  // namespace

void RoomSnapshot::index_scene(engine::ui::ScrollRect* scroll) {
  scroll_ = scroll;
  by_path_.clear();
  path_by_id_.clear();
  leaving_markers_.clear();
  leaving_objects_.clear();
  objects_.clear();
  props_.clear();
  const auto visit = [&](auto&& self, engine::SceneObject& o, const std::string& path) -> void {
    by_path_.emplace(path, &o);
    path_by_id_.emplace(o.id(), path);
    if (DragAndDrop::is_draggable(o)) objects_.push_back({&o, path});
    // An object with several Remembered components gets one entry for each, told apart later by
    // type name.
    for (const auto& c : o.components())
      if (dynamic_cast<Remembered*>(c.get())) props_.push_back({&o, c.get(), path});
    std::map<std::string, int, std::less<>> seen;
    for (engine::SceneObject* child : o.transform().children()) {
      // Same-named siblings are numbered from the second on: three called "cup" become "cup",
      // "cup#1" and "cup#2". The numbers follow child order, so indexing after a reorder would
      // give the same objects other paths.
      const int n = seen[child->name()]++;
      self(self, *child, path + "/" + child->name() + (n ? "#" + std::to_string(n) : std::string()));
    }
  };
  std::map<std::string, int, std::less<>> seen;
  for (engine::SceneObject* root : engine::World::get().roots(engine::ObjectSet::scene)) {
    const int n = seen[root->name()]++;
    visit(visit, *root, root->name() + (n ? "#" + std::to_string(n) : std::string()));
  }
}

// Null for an unknown path and also for an indexed object that has since been destroyed.
engine::SceneObject* RoomSnapshot::find(std::string_view path) const {
  auto it = by_path_.find(std::string(path));
  return it == by_path_.end() ? nullptr : it->second.get();
}

// Null for an object created after indexing. The pointer leads into path_by_id_, so it must not be
// kept across another index_scene.
const std::string* RoomSnapshot::path_of(const engine::SceneObject* o) const {
  if (!o) return nullptr;
  auto it = path_by_id_.find(o->id());
  return it == path_by_id_.end() ? nullptr : &it->second;
}

bool RoomSnapshot::leaving(const engine::SceneObject& o) const {
  if (leaving_objects_.empty()) return false;
  // Climbs the parents because whatever lies under a destroyed object goes with it.
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (leaving_objects_.contains(p->id())) return true;
  return false;
}

bool RoomSnapshot::anything_moving() const {
  for (const Kept& k : objects_) {
    const engine::SceneObject* o = k.object.get();
    if (!o || !o->active_in_hierarchy()) continue;
    const auto* body = o->get_component<engine::Rigidbody2D>();
    // Only linear speed counts, so a body spinning on the spot is at rest. A velocity of (0.03,
    // 0.03) has length about 0.042 and is below the limit too.
    if (body && body->simulated() && glm::length(body->velocity()) >= resting_speed) return true;
  }
  return false;
}

RoomRecord RoomSnapshot::capture() const {
  RoomRecord r;
  // Clamped: a scroll pulled past an end springs back there.
  if (const engine::ui::ScrollRect* scroll = scroll_.get()) r.scroll = std::clamp(scroll->horizontal_normalized_position(), 0.f, 1.f);
  r.objects.reserve(objects_.size());
  for (const Kept& k : objects_) {
    const engine::SceneObject* o = k.object.get();
    if (!o || leaving(*o)) {  // swallowed by the bin: it stays gone
      r.gone.push_back(k.path);
      continue;
    }
    const std::string* parent = path_of(o->parent());
    if (!parent) continue;  // under something made at run time: nothing to put it back under
    const engine::Transform& t = o->transform();
    ObjectRecord e;
    e.id = k.path;
    e.parent = *parent;
    e.sibling = t.sibling_index();
    e.position = t.local_position();
    e.rotation = t.local_euler_angles();
    e.scale = t.local_scale();
    // Stays unset without a rect, and apply then leaves the size alone.
    if (t.has_rect()) e.size = t.size();
    e.active = o->active_self();
    if (const auto* body = o->get_component<engine::Rigidbody2D>()) {
      e.gravity = body->gravity_scale();
      e.simulated = body->simulated();
    }
    if (const auto* box = o->get_component<engine::BoxCollider2D>()) e.trigger = box->is_trigger();
    const auto* marker = o->get_component<characterbg_script>();
    // A marker that apply destroyed can still be found on the object this frame, so its id is
    // checked as well.
    e.in_panel = marker && !leaving_markers_.contains(marker->id());
    e.children = shown_children(*o, max_children);
    e.pose_children = pose_children(*o);
    if (const auto* image = o->get_component<engine::ui::Image>()) e.sprite = image->sprite.path();
    r.objects.push_back(std::move(e));
  }
  for (const KeptProp& p : props_) {
    const engine::Component* c = p.component.get();
    const auto* remembered = dynamic_cast<const Remembered*>(c);
    // The cast of a null pointer is null, so a destroyed component stops here before c is used.
    if (!remembered || leaving(c->object())) continue;
    PropRecord e{p.path, c->type_name(), {}};
    remembered->save_state(e.state);
    r.props.push_back(std::move(e));
  }
  return r;
}

RoomSnapshot::Applied RoomSnapshot::apply(const RoomRecord& record) {
  Applied done;
  // Look everything up first: what the room no longer has is skipped, the rest is put back whole.
  struct Move {
    engine::SceneObject* object;
    engine::SceneObject* parent;
    const ObjectRecord* entry;
  };
  std::vector<Move> moves;
  for (const ObjectRecord& e : record.objects) {
    engine::SceneObject* o = find(e.id);
    engine::SceneObject* parent = find(e.parent);
    // find knows every indexed object, but only the kept ones may be moved by a record.
    const bool kept = o && std::any_of(objects_.begin(), objects_.end(), [&](const Kept& k) { return k.object.get() == o; });
    // A parent that is the object itself or lies below it would close a loop in the hierarchy.
    if (!kept || !parent || parent == o || parent->transform().is_child_of(*o)) {
      ++done.skipped;
      continue;
    }
    moves.push_back({o, parent, &e});
  }
  std::vector<engine::SceneObject*> gone;
  for (const std::string& id : record.gone) {
    auto it = by_path_.find(id);
    // Compared by path, not pointer, so a kept object that is already destroyed is not counted as
    // skipped.
    const bool kept = it != by_path_.end() && std::any_of(objects_.begin(), objects_.end(), [&](const Kept& k) { return k.path == id; });
    if (!kept) {
      ++done.skipped;
      continue;
    }
    if (engine::SceneObject* o = it->second.get()) gone.push_back(o);  // else already gone
  }
  struct PropMove {
    Remembered* prop;
    const PropRecord* entry;
  };
  std::vector<PropMove> prop_moves;
  for (const PropRecord& e : record.props) {
    Remembered* prop = nullptr;
    for (const KeptProp& p : props_)
      if (p.path == e.id && p.component && p.component->type_name() == e.type) prop = dynamic_cast<Remembered*>(p.component.get());
    if (!prop) {
      ++done.skipped;
      continue;
    }
    prop_moves.push_back({prop, &e});
  }

  for (const Move& m : moves) {
    engine::SceneObject& o = *m.object;
    const ObjectRecord& e = *m.entry;
    engine::Transform& t = o.transform();
    // The parent comes first because the position, rotation and scale below are local to it.
    if (o.parent() != m.parent) t.set_parent(m.parent, false);
    t.set_local_position(e.position);
    t.set_local_euler_angles(e.rotation);
    t.set_local_scale(e.scale);
    if (e.size && t.has_rect()) t.set_size(*e.size);
    if (auto* body = o.get_component<engine::Rigidbody2D>()) {
      body->set_simulated(e.simulated);
      body->set_gravity_scale(e.gravity);
      // The record holds no velocity, so a restored body starts at rest instead of keeping its
      // present motion.
      body->set_velocity({0.f, 0.f});
      body->set_angular_velocity(0.f);
    }
    if (auto* box = o.get_component<engine::BoxCollider2D>()) box->set_trigger(e.trigger);
    // Out of the panel for good, as when it left the panel's backdrop; back in it, as send_home does.
    if (auto* marker = o.get_component<characterbg_script>(); marker && !e.in_panel) {
      // Noted before the destroy, which takes effect at the end of the frame; until then capture
      // must not read the marker as present.
      leaving_markers_.insert(marker->id());
      engine::destroy(marker);
    } else if (!marker && e.in_panel) o.add_component<characterbg_script>();
    show_children(o, e.children, max_children);
    if (is_character(o))
      if (engine::SceneObject* seated = t.child(seated_pose)) show_children(*seated, e.pose_children, seated_extras);
    if (auto* image = o.get_component<engine::ui::Image>(); image && !e.sprite.empty() && image->sprite.path() != e.sprite) {
      const engine::Sprite sprite = engine::ui::textures().load(e.sprite);
      // A sprite that fails to load leaves the current picture in place.
      if (sprite.valid()) image->sprite = sprite;
    }
    // Set after the rest, so an object switched on here already has its restored pose and looks.
    if (o.active_self() != e.active) o.set_active(e.active);
    ++done.objects;
  }
  // Drawing order among siblings: lowest saved index first, so each lands where it stood.
  std::vector<const Move*> ordered;
  for (const Move& m : moves) ordered.push_back(&m);
  // A separate pass, since an index means little until every object is under its parent. Saved
  // indexes 2, 0, 1 are applied as 0, 1, 2; placing 2 first would let the later ones push it
  // along.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Move* a, const Move* b) { return a->entry->sibling < b->entry->sibling; });
  for (const Move* m : ordered) m->object->transform().set_sibling_index(m->entry->sibling);

  if (engine::ui::ScrollRect* scroll = scroll_.get(); scroll && record.scroll)
    scroll->set_horizontal_normalized_position(std::clamp(*record.scroll, 0.f, 1.f));
  for (const PropMove& p : prop_moves) {
    p.prop->restore_state(p.entry->state);
    ++done.props;
  }
  // Last, once what the record moved out from under them stands elsewhere: hidden now, so that
  // nothing draws or touches them, and destroyed with the frame, as the bin does.
  for (engine::SceneObject* o : gone) leaving_objects_.insert(o->id());
  // All ids are in the set before this loop, so list order does not matter: a cup listed before
  // the tray it lies on is still counted, but only the tray is destroyed.
  for (engine::SceneObject* o : gone) {
    ++done.gone;
    if (o->parent() && leaving(*o->parent())) continue;  // goes with the one it lies in
    if (o->active_self()) o->set_active(false);
    engine::destroy(o);
  }
  return done;
}

}  // namespace game::memory
