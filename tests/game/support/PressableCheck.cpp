/*
 * Looks over the scene as it stands and returns a line of text for each layout problem that would
 * hinder a press. A run first collects the buttons, carried items and bite targets with their
 * screen rectangles, then works out which of them a press really reaches, and then compares sizes,
 * overlaps, star spots, required names and the open panel. The later steps depend on the reached
 * flag set by the earlier one. With a panel open, covered items are expected, so they are left out
 * of the size and overlap checks and reported only if required. PressableExpectations sits on top
 * and turns the problems into test failures, apart from a list of known ones.
 */
#include "PressableCheck.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Modal.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/ScrollRect.h"
#include "game/interaction/DragAndDrop.h"
#include "game/rewards/NotificationPlacement.h"
#include "game/rooms/EatScript.h"
#include "game/rooms/Eating_scene.h"

namespace testing_support {

namespace {

using engine::SceneObject;
using game::ScreenRect;

constexpr glm::vec2 frame_size{1920.f, 1080.f};
const ScreenRect frame{{0.f, 0.f}, frame_size};
// Float noise of the layout; anything larger is a real shortfall or overlap.
constexpr float slack_px = 0.01f;

enum class Kind { button, carried, bite };

// An object that can be pressed, with the screen area that takes the press. The rectangle starts
// inside out, so the first min and max with a real rectangle simply take its values. The reached
// flag stays false for items that check_reach skips.
struct Item {
  const SceneObject* object = nullptr;
  Kind kind = Kind::button;
  ScreenRect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
  const engine::ui::ScrollRect* scroll = nullptr;  // what it moves with; none in the fixed overlay
  bool reached = false;
};

// Finds the button that a press on this object goes to: the nearest one at or above it that is
// active and enabled. A disabled button on the way is passed over, so an enabled one further up
// can still be the answer. Whether the button is interactable is left to the caller.
engine::ui::Button* leads_to(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* b = p->get_component<engine::ui::Button>(); b && b->is_active_and_enabled()) return b;
  return nullptr;
}

// The search begins at the parent, so a scroll view does not count as moving with itself.
const engine::ui::ScrollRect* scroll_of(const SceneObject& o) {
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (auto* s = p->get_component<engine::ui::ScrollRect>()) return s;
  return nullptr;
}

bool is_or_under(const SceneObject& o, const SceneObject& of) { return &o == &of || o.transform().is_child_of(of); }

// One thin side is enough: a rectangle of 200 x 0.4 px counts as squashed.
bool squashed(const ScreenRect& r) { return r.max.x - r.min.x <= 0.5f || r.max.y - r.min.y <= 0.5f; }

// The flying star or a part of it (its press area).
bool flying(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->compare_tag("flying_star") || p->name() == "flying_star") return true;
  return false;
}

// A press the user interface keeps for itself: a button or a scroll view takes it.
bool held_by_ui(const SceneObject& o) {
  return o.get_component_in_parent<engine::ui::Button>() || o.get_component_in_parent<engine::ui::ScrollRect>();
}

// Where a carried item or a bite target is pressed: its collider's bounds, else its rect.
std::optional<ScreenRect> body_rect(const SceneObject& o) {
  const auto* box = o.get_component<engine::BoxCollider2D>();
  engine::ui::Camera* cam = engine::ui::Camera::main();
  if (!box || !cam) return game::screen_rect_of(o);
  const engine::Bounds2D b = box->bounds();
  ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  // All four corners are projected, so the result encloses the box even if the camera turns or
  // flips the axes.
  for (glm::vec2 c : {b.min, b.max, glm::vec2(b.min.x, b.max.y), glm::vec2(b.max.x, b.min.y)}) {
    const glm::vec2 s(cam->world_to_screen({c, 0.f}));
    r.min = glm::min(r.min, s);
    r.max = glm::max(r.max, s);
  }
  return r;
}

std::string name_of(const SceneObject* o) { return o ? fmt::format("'{}'", o->name()) : std::string("nothing"); }

// Good for a single run: items_ and problems_ fill up as it goes, and run moves the problems out
// at the end. The rules are held by reference and must outlive the object.
class Check {
 public:
  explicit Check(const PressableRules& rules) : rules_(rules), scene_(engine::SceneManager::active_scene_name()) {}

  std::vector<std::string> run() {
    // Nothing may be added to items_ after this, because the steps below keep pointers into it.
    collect();
    for (Item& item : items_) {
      check_inside_scroll(item);
      check_reach(item);
    }
    // Without a panel an unreachable item is still measured, so one object can yield several
    // problems. With a panel open, what it covers drops out here.
    std::vector<const Item*> checked;
    for (const Item& item : items_)
      if (on_frame(item) && (item.reached || !rules_.panel_open)) checked.push_back(&item);
    for (const Item* item : checked) check_size(*item);
    check_overlaps(checked);
    if (!rules_.panel_open) check_star_spots(checked);
    check_required();
    if (!rules_.panel.empty()) check_panel_holds();
    return std::move(problems_);
  }

 private:
  const PressableRules& rules_;
  std::string scene_;
  std::vector<Item> items_;
  std::vector<std::string> problems_;

  template <class... A>
  void report(const SceneObject& o, fmt::format_string<A...> what, A&&... args) {
    // The message is formatted first and then passed in as an argument, so braces in an object's
    // name are not read as placeholders.
    problems_.push_back(fmt::format("{}: '{}' {}", scene_, o.name(), fmt::format(what, std::forward<A>(args)...)));
  }

  bool ignored(const SceneObject& o) const {
    return std::find(rules_.ignored.begin(), rules_.ignored.end(), o.name()) != rules_.ignored.end();
  }
  const Item* item_of(const SceneObject& o) const {
    for (const Item& i : items_)
      if (i.object == &o) return &i;
    return nullptr;
  }
  static bool on_frame(const Item& i) {
    // The overlap is an area. The frame has 2,073,600 square px, so the upper limit is 1,866,240:
    // a rectangle of 1920 x 1000 on the frame is taken for a backdrop, one of 1920 x 900 is not.
    const float shown = frame.overlap(i.rect);
    return shown >= 1.f && shown < 0.9f * frame_size.x * frame_size.y;  // not away, not a backdrop
  }

  void collect() {
    // Maps a button to its index in items_ rather than to a pointer, since the vector may move its
    // elements as it grows.
    std::map<const engine::ui::Button*, std::size_t> button_items;
    engine::World::get().for_each_active([&](SceneObject* o) {
      auto* g = o->get_component<engine::ui::Graphic>();
      if (!g || !g->is_active_and_enabled() || !g->raycast_target) return true;
      engine::ui::Button* b = leads_to(*o);
      if (!b || !b->is_interactable() || ignored(b->object())) return true;
      const auto r = game::screen_rect_of(*o);
      if (!r || squashed(*r)) return true;
      // Several graphics can lead to the same button, and they share one item whose rectangle
      // encloses them all. A picture spanning x 100 to 200 and a label spanning 180 to 260 give an
      // item from 100 to 260.
      auto [at, added] = button_items.try_emplace(b, items_.size());
      if (added) items_.push_back({&b->object(), Kind::button});
      Item& item = items_[at->second];
      item.rect.min = glm::min(item.rect.min, r->min);
      item.rect.max = glm::max(item.rect.max, r->max);
      return true;
    });
    const auto add_body = [&](const SceneObject& o, Kind kind) {
      // An object keeps the kind it was first given: a button that is also draggable stays a
      // button, and a carried item that can also be bitten stays carried.
      if (ignored(o) || item_of(o)) return;
      if (const auto r = body_rect(o); r && !squashed(*r)) items_.push_back({&o, kind, *r});
    };
    for (auto* body : SceneObject::find_objects_of_type<engine::Rigidbody2D>())
      if (game::DragAndDrop::is_draggable(body->object())) add_body(body->object(), Kind::carried);
    for (auto* e : SceneObject::find_objects_of_type<game::Eating_scene>()) add_body(e->object(), Kind::bite);
    for (auto* e : SceneObject::find_objects_of_type<game::EatScript>()) add_body(e->object(), Kind::bite);
    // Done last so that buttons and bodies alike get their scroll view.
    for (Item& item : items_) item.scroll = scroll_of(*item.object);
  }

  // What scrolls with the room is pressed at its centre once scrolled in: the centre must lie in the room.
  void check_inside_scroll(const Item& item) {
    if (!item.scroll || !item.scroll->content) return;
    const auto room = game::screen_rect_of(*item.scroll->content);
    if (!room) return;
    // Items scrolled off the frame are tested as well, because the comparison is with the room's
    // rectangle and not with the frame.
    const glm::vec2 at = (item.rect.min + item.rect.max) * 0.5f;
    if (at.x < room->min.x || at.y < room->min.y || at.x > room->max.x || at.y > room->max.y)
      report(*item.object, "has its centre outside '{}', which it scrolls with", item.scroll->content->name());
  }

  // What a press at the item's centre reaches, as the event system and the drag controller see it.
  void check_reach(Item& item) {
    if (!on_frame(item) || flying(*item.object)) return;  // the flying star is a moving target
    const SceneObject& o = *item.object;
    // The fixed overlay is pressed at its centre, which must be on the frame; what scrolls (and
    // anything under an open panel) at the centre of the part now shown.
    const ScreenRect seen{glm::max(item.rect.min, frame.min), glm::min(item.rect.max, frame.max)};
    // Take an item from x = 1800 to 2100. In the fixed overlay its centre is 1950, which is off
    // the frame and gets reported. In a scroll view the shown part ends at 1920, so the press is
    // tried at 1860.
    const bool whole = !item.scroll && !rules_.panel_open;
    const glm::vec2 at = whole ? (item.rect.min + item.rect.max) * 0.5f : (seen.min + seen.max) * 0.5f;
    std::string why;
    if (at.x < 0.f || at.y < 0.f || at.x > frame_size.x || at.y > frame_size.y) {
      why = fmt::format("has its centre ({:.0f}, {:.0f}) outside the frame", at.x, at.y);
    } else if (item.kind == Kind::button) {
      // The topmost graphic need not belong to the button object itself. A label on the button
      // leads back to the same button and passes, while a graphic that leads to another button or
      // to none counts as a cover.
      const engine::ui::Graphic* top = engine::ui::EventSystem::raycast(at);
      if (!top || leads_to(top->object()) != o.get_component<engine::ui::Button>()) {
        if (top && flying(top->object())) return;  // the flying star passes over everything now and then
        why = fmt::format("is covered at its centre by {}", name_of(top ? &top->object() : nullptr));
      }
    } else {
      why = world_press_fault(o, at);
    }
    item.reached = why.empty();
    // Being covered is normal under an open panel, so the reason is dropped here and
    // check_required speaks up for the items that must stay reachable.
    if (!item.reached && !rules_.panel_open) report(o, "{}", why);
  }

  // Carried items and bite targets are pressed through their colliders: the user interface must
  // leave the press to the world, and the physics must find this object first there.
  static std::string world_press_fault(const SceneObject& o, glm::vec2 at) {
    const auto* collider = o.get_component<engine::Collider2D>();
    if (!collider) return "has no collider to press";
    if (!collider->is_active_and_enabled()) return "has its collider disabled";
    // A graphic over the item blocks it if a button or scroll view would take the press, or if it
    // is drawn above the item. A plain graphic drawn below lets the press through, as do the
    // item's own graphics.
    const engine::ui::Graphic* top = engine::ui::EventSystem::raycast(at);
    const bool own_graphic = top && is_or_under(top->object(), o);
    if (top && !own_graphic && !flying(top->object()) &&
        (held_by_ui(top->object()) || engine::ui::drawn_above(top->object(), o)))
      return fmt::format("is covered at its centre by {}", name_of(&top->object()));
    engine::ui::Camera* cam = engine::ui::Camera::main();
    if (!cam) return "is shown by no camera";
    const glm::vec2 world(cam->screen_to_world({at, 0.f}));
    const SceneObject* first = nullptr;
    // The first hit that is not skipped decides. For a carried item, hits that are neither
    // draggable nor tagged as surface or char_bg are skipped. For a bite target nothing is
    // skipped, so whatever comes first must be the target or a part of it.
    for (const engine::Collider2D* c : engine::Physics2D::overlap_point(world)) {
      const SceneObject& hit = c->object();
      // A carried item is picked through what only blocks or is pressed; a surface stops the pick.
      if (game::DragAndDrop::is_draggable(o) && !game::DragAndDrop::is_draggable(hit) && !hit.compare_tag("surface") &&
          !hit.compare_tag("char_bg"))
        continue;
      first = &hit;
      break;
    }
    // An empty string means that no fault was found; check_reach turns it into the reached flag.
    if (first && is_or_under(*first, o)) return {};
    if (first && flying(*first)) return {};
    return fmt::format("is not what the physics finds at its centre ({} is)", name_of(first));
  }

  void check_size(const Item& item) {
    // The slack is added to the size, so a side that falls short by 0.005 px still passes.
    const glm::vec2 size = item.rect.max - item.rect.min;
    if (size.x + slack_px < min_pressable_px || size.y + slack_px < min_pressable_px)
      report(*item.object, "is {:.1f} x {:.1f} px, under {:.0f} px", size.x, size.y, min_pressable_px);
  }

  // Each pair is looked at once. A parent and its child may overlap, since one is part of the
  // other.
  void check_overlaps(const std::vector<const Item*>& checked) {
    for (std::size_t i = 0; i < checked.size(); ++i)
      for (std::size_t j = i + 1; j < checked.size(); ++j) {
        const SceneObject &a = *checked[i]->object, &b = *checked[j]->object;
        if (flying(a) || flying(b) || a.transform().is_child_of(b) || b.transform().is_child_of(a)) continue;
        // An open panel slides over the room on purpose: only what moves together must keep apart.
        if (rules_.panel_open && checked[i]->scroll != checked[j]->scroll) continue;
        // The shared area runs from the larger min to the smaller max. Spans of 100 to 200 and 190
        // to 300 share 190 to 200, which is 10 px; spans that lie apart give a negative width.
        // Both axes must exceed the slack, so items that merely touch are accepted.
        const glm::vec2 lo = glm::max(checked[i]->rect.min, checked[j]->rect.min);
        const glm::vec2 hi = glm::min(checked[i]->rect.max, checked[j]->rect.max);
        if (hi.x - lo.x > slack_px && hi.y - lo.y > slack_px)
          report(a, "overlaps '{}' by {:.1f} x {:.1f} px", b.name(), hi.x - lo.x, hi.y - lo.y);
      }
  }

  // A hidden star shows at its own size centred on one of its spots; none may lie over a pressable.
  void check_star_spots(const std::vector<const Item*>& checked) {
    const std::pair<const char*, const char*> sets[] = {{"StarSpots1", "HiddenStar1"}, {"StarSpots2", "HiddenStar2"}};
    for (const auto& [spots_name, star_name] : sets) {
      const SceneObject* spots = SceneObject::find(spots_name);
      const SceneObject* star = SceneObject::find(star_name);
      // A set whose own star is not found is measured with HiddenStar1 instead; if that is missing
      // too, the set is skipped.
      if (!star) star = SceneObject::find("HiddenStar1");
      if (!spots || !star) continue;
      const auto star_rect = game::screen_rect_of(*star);
      if (!star_rect) continue;
      // Only the star's size matters here, not where it is now. A star of 80 x 60 px on a spot
      // centred at (500, 300) would cover x 460 to 540 and y 270 to 330.
      const glm::vec2 half = (star_rect->max - star_rect->min) * 0.5f;
      for (const SceneObject* spot : spots->transform().children()) {
        const auto spot_rect = game::screen_rect_of(*spot);
        if (!spot_rect) continue;
        const glm::vec2 at = (spot_rect->min + spot_rect->max) * 0.5f;
        const ScreenRect shown{at - half, at + half};
        if (frame.overlap(shown) <= 0.f) continue;
        for (const Item* item : checked) {
          // Items tagged as stars are exempt, so a star lying on its own spot is not reported
          // against itself.
          if (item->object->compare_tag("star") || flying(*item->object)) continue;
          if (shown.overlap(item->rect) > 0.f)
            report(*spot, "(where '{}' may appear) lies over '{}'", star->name(), item->object->name());
        }
      }
    }
  }

  // Asks that each required name be found, be a pressable item and be on the frame. An item that
  // cannot be reached is reported here only with a panel open; otherwise check_reach has already
  // done so.
  void check_required() {
    for (const std::string& name : rules_.required) {
      const SceneObject* o = SceneObject::find(name);
      if (!o) {
        problems_.push_back(fmt::format("{}: '{}' is not in the scene or not active", scene_, name));
        continue;
      }
      const Item* item = item_of(*o);
      if (!item) {
        report(*o, "{}", why_not_pressable(*o));
      } else if (!on_frame(*item)) {
        // on_frame fails at either end of its range, and an overlap below 1 tells the two cases
        // apart.
        report(*o, "{}", frame.overlap(item->rect) < 1.f ? "lies outside the frame" : "covers the whole frame");
      } else if (!item->reached && rules_.panel_open) {
        report(*o, "is covered by the open panel");
      }
    }
  }

  // An open panel takes every press: what a press reaches lies inside it.
  void check_panel_holds() {
    const SceneObject* panel = SceneObject::find(rules_.panel);
    const engine::ui::Modal* top = engine::ui::Modal::top();
    if (!panel) {
      problems_.push_back(fmt::format("{}: '{}' is not open", scene_, rules_.panel));
      return;
    }
    // The early returns matter: the loop below calls into the top modal, which must exist and be
    // the panel named in the rules.
    if (!top || &top->object() != panel) {
      report(*panel, "is open but does not hold the screen ({} does)", name_of(top ? &top->object() : nullptr));
      return;
    }
    for (const Item& item : items_)
      if (item.reached && !top->holds(*item.object)) report(*item.object, "answers a press while '{}' is open", rules_.panel);
  }

  // Explains why a required object did not become an item. The tests follow the conditions used in
  // collect and stop at the first that fails, so the closing answer for a button is reached by
  // ruling out the others.
  static std::string why_not_pressable(const SceneObject& o) {
    if (const auto* b = o.get_component<engine::ui::Button>()) {
      if (!b->enabled()) return "has its button disabled";
      if (!b->interactable) return "has a button that is not interactable";
      const auto r = game::screen_rect_of(o);
      if (r && squashed(*r)) return "is squashed to nothing";
      return "has no graphic that takes presses";
    }
    if (const auto* body = o.get_component<engine::Rigidbody2D>()) {
      if (body->body_type() == engine::BodyType2D::static_) return "has a static body, which cannot be carried";
      if (!o.get_component<engine::BoxCollider2D>()) return "has no box collider";
      if (!o.get_component<engine::ui::Image>()) return "has no image";
    }
    return "is neither a button, a carried item nor a bite target";
  }
};

}  // namespace

std::vector<std::string> pressable_problems(const PressableRules& rules) { return Check(rules).run(); }

// A problem that contains one of the known texts is not a failure, but it marks that text as seen.
// The marks add up over calls, so several states can be checked with one list. The first matching
// entry gets the mark, so entries should not be contained in one another.
void PressableExpectations::expect_clean(const char* state, const PressableRules& rules) {
  for (const std::string& problem : pressable_problems(rules)) {
    const auto known = std::find_if(known_.begin(), known_.end(),
                                     [&](const std::string& k) { return problem.find(k) != std::string::npos; });
    if (known != known_.end()) {
      seen_.insert(*known);
      continue;
    }
    ADD_FAILURE() << problem << " (" << state << ")";
  }
}

// Call this after the last expect_clean, since an entry that has not matched by then fails the
// test. This keeps the list from holding on to faults that are gone.
void PressableExpectations::expect_every_known_fault_seen() const {
  for (const std::string& k : known_)
    if (!seen_.count(k)) ADD_FAILURE() << "the known layout fault \"" << k << "\" no longer shows: drop it from the list";
}

}  // namespace testing_support
