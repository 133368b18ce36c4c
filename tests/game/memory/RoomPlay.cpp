/*
 * Plays a room through taps and drags, and records how its draggable objects stand so that two
 * records can be compared. A record comes from walking the scene's roots depth first; it is keyed
 * by name and holds plain values, so it outlives the scene it was taken from. Scene changes and
 * moves are followed by waits, because a record taken too early would catch objects still in
 * motion. Scrolling and the panel shift things on the screen, so screen points are read again
 * after each of them.
 */
#include "RoomPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "game/Register.h"
#include "game/interaction/DragAndDrop.h"
#include "game/interaction/SeatSpot.h"
#include "game/panel/characterbg_script.h"
#include "game/panel/hearts.h"

namespace memory_test {

using engine::SceneObject;

namespace {

// Keeps 60 pixels clear of each edge of a 1920 x 1080 frame (1920 - 60 = 1860, 1080 - 60 = 1020).
// An object without a screen point also gives nullopt.
std::optional<glm::vec2> on_screen(const SceneObject& o) {
  std::optional<glm::vec2> p = engine::ui::screen_point_of(o);
  if (!p || p->x < 60.f || p->x > 1860.f || p->y < 60.f || p->y > 1020.f) return std::nullopt;
  return p;
}

// Records an object before its children and goes on below draggable ones too. Keys match between
// two records only while objects of the same name keep their order in the hierarchy.
void walk(SceneObject& o, Room& out, std::map<std::string, int>& seen, const SceneObject* room) {
  if (game::DragAndDrop::is_draggable(o)) {
    Standing s;
    // Taking the position in the room's own frame cancels its scroll. Objects outside the room, or
    // a null room, fall back to the world position.
    s.in_room = room && o.transform().is_child_of(*room) ? room->transform().inverse_transform_point(o.transform().position())
                                                         : o.transform().position();
    s.parent = o.parent() ? o.parent()->name() : "";
    s.position = o.transform().position();
    s.turn = o.transform().euler_angles().z;
    // Bit i stands for child i, so a character showing only child 1 gives 0x2. The limit of 32
    // keeps the shift within the width of the mask.
    for (int i = 0; i < std::min(32, o.transform().child_count()); ++i)
      if (o.transform().child(i)->active_self()) s.children |= 1u << i;
    s.active = o.active_self();
    s.in_panel = o.get_component<game::characterbg_script>() != nullptr;
    if (auto* image = o.get_component<engine::ui::Image>()) s.sprite = image->sprite.path();
    // The first "Box" gets n = 0 and keeps its plain name; the second becomes "Box#1".
    const int n = seen[o.name()]++;
    out.emplace(o.name() + (n ? "#" + std::to_string(n) : ""), s);
  }
  for (SceneObject* c : o.transform().children()) walk(*c, out, seen, room);
}

}  // namespace

// ASSERT returns from this function only, so a caller carries on after a failure here unless it
// checks for one.
void enter_room(testing_support::GameHarness& h, const std::string& room) {
  ASSERT_TRUE(h.load_scene("splash"));
  engine::SceneManager::load_scene(room);
  h.frames(3);
  ASSERT_EQ(engine::SceneManager::active_scene_name(), room);
  h.advance(3.5);
}

void leave_and_return(testing_support::GameHarness& h, const std::string& room) {
  engine::SceneManager::load_scene("Selection");
  h.frames(30);
  ASSERT_EQ(engine::SceneManager::active_scene_name(), "Selection");
  engine::SceneManager::load_scene(room);
  h.frames(3);
  ASSERT_EQ(engine::SceneManager::active_scene_name(), room);
  h.advance(1.0);
}

void restart_in(testing_support::GameHarness& h, const std::string& room) {
  h.restart();
  enter_room(h, room);
}

Room describe() {
  Room r;
  std::map<std::string, int> seen;
  const game::DragAndDrop* controller = game::DragAndDrop::Instance();
  const SceneObject* room = controller ? controller->room_bounds.get() : nullptr;
  for (SceneObject* root : engine::World::get().roots(engine::ObjectSet::scene)) walk(*root, r, seen, room);
  return r;
}

// Looks up each entry of a in b. An object found only in b shows up just through the size check at
// the end; if the sizes agree, a must hold one that b lacks, and that is reported as missing.
std::vector<std::string> differences(const Room& a, const Room& b, float tolerance, bool scrolled_alike) {
  std::vector<std::string> out;
  for (const auto& [name, s] : a) {
    auto it = b.find(name);
    if (it == b.end()) {
      out.push_back(name + ": missing");
      continue;
    }
    const Standing& t = it->second;
    // Lengths in the room's frame are divided by 108 to become world units, so one tolerance
    // serves both ways of comparing. The message below prints world positions in either case.
    const float d = scrolled_alike ? glm::length(s.position - t.position) : glm::length(s.in_room - t.in_room) / 108.f;
    if (s.parent != t.parent) out.push_back(fmt::format("{}: parent {} / {}", name, s.parent, t.parent));
    if (d > tolerance)
      out.push_back(fmt::format("{}: at ({:.3f}, {:.3f}) / ({:.3f}, {:.3f})", name, s.position.x, s.position.y, t.position.x, t.position.y));
    // The remainder takes the short way round: 359.8 against 0.1 gives -0.3 and passes, where a
    // plain difference would be 359.7.
    if (std::fabs(std::remainder(s.turn - t.turn, 360.f)) > 0.5f) out.push_back(fmt::format("{}: turned {} / {}", name, s.turn, t.turn));
    if (s.children != t.children) out.push_back(fmt::format("{}: children {:#x} / {:#x}", name, s.children, t.children));
    if (s.active != t.active || s.in_panel != t.in_panel) out.push_back(name + ": shown or panel differs");
    if (s.sprite != t.sprite) out.push_back(fmt::format("{}: picture {} / {}", name, s.sprite, t.sprite));
  }
  if (a.size() != b.size()) out.push_back(fmt::format("{} objects / {}", a.size(), b.size()));
  return out;
}

// Swipes over the floor until `o` is well inside the frame (rooms wider than the screen scroll).
std::optional<glm::vec2> bring_into_view(testing_support::GameHarness& h, SceneObject& o) {
  const auto inside = [](glm::vec2 p, float margin) {
    return p.x >= margin && p.x <= 1920.f - margin && p.y >= 20.f && p.y <= 1060.f;
  };
  for (int tries = 0; tries < 6; ++tries) {
    std::optional<glm::vec2> p = engine::ui::screen_point_of(o);
    if (!p || inside(*p, 450.f)) break;
    // An object at x 2400 needs -1440, cut to -900, so the finger goes from 1500 to 600 and
    // another try does the rest. The two starting points keep both ends of any swipe on the
    // screen.
    const float shift = std::clamp(960.f - p->x, -900.f, 900.f);
    const float from = shift < 0 ? 1500.f : 420.f;
    h.drag(glm::vec2(from, 330.f), glm::vec2(from + shift, 330.f), 0.5);
    h.advance(1.0);
    if (std::optional<glm::vec2> after = engine::ui::screen_point_of(o); after && std::fabs(after->x - p->x) < 1.f) break;  // at an end
  }
  // The margin is now 100 instead of 450, since an object near the end of the room cannot be
  // scrolled to the middle.
  std::optional<glm::vec2> p = engine::ui::screen_point_of(o);
  if (p && inside(*p, 100.f)) return p;
  return std::nullopt;
}

// The result is known to be on the screen, which is why seat_and_move() can use its point without
// a check.
SceneObject* character_in_list() {
  game::hearts* panel = game::hearts::Instance();
  if (!panel) return nullptr;
  for (SceneObject* c : SceneObject::find_objects_with_tag("character"))
    if (panel->in_a_list(*c) && c->get_component<game::characterbg_script>() && on_screen(*c)) return c;
  return nullptr;
}

Played seat_and_move(testing_support::GameHarness& h, int characters, int props) {
  Played played;
  // Seats and standing spots, left to right.
  std::vector<SceneObject*> seats;
  for (game::SeatSpot* seat : SceneObject::find_objects_of_type<game::SeatSpot>()) seats.push_back(&seat->object());
  std::sort(seats.begin(), seats.end(), [](SceneObject* a, SceneObject* b) { return a->transform().position().x < b->transform().position().x; });
  // Each character onto the next seat in view; with no seat left, onto the floor (standing).
  std::size_t next_seat = 0;
  for (int n = 0; n < characters; ++n) {
    SceneObject* seat = nullptr;
    // next_seat moves on even past a seat that stays out of view, so each seat is tried once and
    // none is given to two characters.
    while (next_seat < seats.size() && !seat)
      if (bring_into_view(h, *seats[next_seat++])) seat = seats[next_seat - 1];
    h.tap("CharacterToggle");
    h.advance(1.6);
    h.tap("KidButton");
    h.advance(0.8);
    SceneObject* kid = character_in_list();
    if (!kid) {
      ADD_FAILURE() << "no character in the open list";
      break;
    }
    // Out of the panel first, then the panel folds away, then onto the seat.
    const glm::vec2 from = *on_screen(*kid);
    h.drag(from, glm::vec2(from.x, 900.f), 0.5);
    h.frames(3);
    h.tap("CharacterToggle");
    h.advance(2.0);
    const std::optional<glm::vec2> at = on_screen(*kid);
    const glm::vec2 to = seat ? *engine::ui::screen_point_of(*seat) + glm::vec2(0.f, 20.f) : glm::vec2(700.f + 400.f * static_cast<float>(n), 700.f);
    if (at) h.drag(*at, to, 0.6);
    h.advance(2.0);
    // Child 1 is the sitting pose and child 2 the standing one; "standCol" and the bare floor both
    // call for standing.
    const int pose = seat && seat->name() != "standCol" ? 1 : 2;
    const SceneObject* shown = kid->transform().child(pose);
    if (!kid->get_component<game::characterbg_script>() && shown && shown->active_self()) ++played.seated;
    else ADD_FAILURE() << "'" << kid->name() << "' at " << (on_screen(*kid) ? on_screen(*kid)->x : -1.f) << ", " << (on_screen(*kid) ? on_screen(*kid)->y : -1.f) << " aimed at " << to.x << ", " << to.y << " did not take pose " << pose << (seat ? " on '" + seat->name() + "'" : std::string(" on the floor"));
  }
  // Props that are no characters, left to right, each moved a little way along the floor.
  std::vector<SceneObject*> movable;
  for (auto* body : SceneObject::find_objects_of_type<engine::BoxCollider2D>()) {
    SceneObject& o = body->object();
    if (!game::DragAndDrop::is_draggable(o) || o.compare_tag("character")) continue;
    // An object with several colliders turns up once for each, and must be listed only once.
    if (std::find(movable.begin(), movable.end(), &o) == movable.end()) movable.push_back(&o);
  }
  std::sort(movable.begin(), movable.end(), [](SceneObject* a, SceneObject* b) { return a->transform().position().x < b->transform().position().x; });
  for (std::size_t i = 0; played.moved < props && i < movable.size(); ++i) {
    SceneObject& o = *movable[i];
    const std::optional<glm::vec2> from = bring_into_view(h, o);
    if (!from) continue;
    // Read after the scroll, so that only the drag counts as movement.
    const glm::vec3 before = o.transform().position();
    // Moves towards the middle, 600 to 860 or 1300 to 1040, so the target stays in the frame.
    const float to_x = from->x < 960.f ? from->x + 260.f : from->x - 260.f;
    h.drag(*from, glm::vec2(to_x, std::max(from->y, 500.f)), 0.5);
    h.advance(2.0);
    if (glm::length(o.transform().position() - before) > 0.1f) ++played.moved;
  }
  h.advance(1.0);
  return played;
}

}  // namespace memory_test
