/*
 * Turns a tap on a star into progress on the star bar. Both press methods hide the star, launch a
 * copy towards the bar and queue the follow-up calls by name; about half a second later stop_p
 * advances the run-wide counter and lights the segment at that index. The flag chk tells stop_p
 * that the tap was on the flying star, which must then be parked and restarted. When the last
 * segment lights, the counter goes back to -1 and the gift box opens. The object references come
 * from look_up, which runs at start and on each update.
 */
#include "game/rewards/star_gotopos.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/interaction/DragAndDrop.h"
#include "game/rewards/RewardHelpers.h"
#include "game/rewards/flying_star.h"
#include "game/rewards/gift_Script.h"

namespace game {

// Starts at -1 so that the first increment in stop_p gives index 0, the first segment.
engine::PerRuntime<int> star_gotopos::counter{-1};

namespace {

engine::ParticleSystem* particles_of(engine::SceneObject& o) {
  return o.get_component_in_children<engine::ParticleSystem>();
}

// The drag controller's common parent: flying copies draw in front of everything it carries.
engine::SceneObject* item_parent() {
  DragAndDrop* drag = engine::SceneObject::find_object_of_type<DragAndDrop>();
  return drag ? drag->ItemParent.get() : nullptr;
}

// Sets local x through a very short tween (0.01 s) and leaves y and z alone, so the zeros in the
// target are not applied.
void move_x(engine::SceneObject& o, float local_x) {
  engine::TweenOptions opt;
  opt.duration = 0.01f;
  opt.is_local = true;
  opt.axes = {true, false, false};
  engine::tween::move_to(o, {local_x, 0, 0}, opt);
}

}  // namespace

void star_gotopos::reflect(engine::TypeBuilder<star_gotopos>& t) {
  t.field("posx", &star_gotopos::posx)
      .field("pos", &star_gotopos::pos)
      .field("gift_box", &star_gotopos::gift_box)
      .field("stars", &star_gotopos::stars)
      .field("star", &star_gotopos::star)
      .field("starTemplate", &star_gotopos::starTemplate)
      .field("chk", &star_gotopos::chk);
  t.op("star_press", &star_gotopos::star_press)
      .op("flyingstar_press", &star_gotopos::flyingstar_press)
      .op("stop_p", &star_gotopos::stop_p)
      .op("stop", &star_gotopos::stop)
      .op("enable", &star_gotopos::enable)
      .op("w8fornewstar", &star_gotopos::w8fornewstar)
      .op("counterzero", &star_gotopos::counterzero);
}

// Rebuilds the lists from scratch, so objects that have gone drop out. stop_p indexes `stars` with
// the counter, so the order found here decides which segment lights.
void star_gotopos::look_up() {
  posx = engine::SceneObject::find("star_bar");
  gift_box = engine::SceneObject::find_with_tag("gift_box");
  stars.clear();
  for (engine::SceneObject* o : engine::SceneObject::find_objects_with_tag("chk_pos")) stars.emplace_back(o);
  star.clear();
  for (engine::SceneObject* o : engine::SceneObject::find_objects_with_tag("star")) star.emplace_back(o);
}

void star_gotopos::start() {
  look_up();
  if (engine::SceneObject* p = pos.get()) p->transform().set_position(transform().position());
}

void star_gotopos::update() { look_up(); }

// A copy of the star flies from here to the bar and sparkles on the way.
void star_gotopos::launch_copy() {
  if (!starTemplate) {
    engine::log::errorf("star_gotopos '{}': no starTemplate to fly to the bar", object().name());
    return;
  }
  engine::SceneObject* from = pos.get();
  if (from) from->transform().set_position(transform().position());  // the star may have moved since the scene started
  engine::SceneObject* copy = engine::instantiate(*starTemplate, from);
  // Remembered so that to_item_parent can move the copy and stop can end its particles; a new tap
  // replaces it.
  tempObject = copy;
  copy->transform().set_local_scale({1.4f, 1.4f, 0.f});
  if (engine::SceneObject* bar = posx.get()) {
    engine::TweenOptions o;
    o.duration = 0.5f;
    engine::tween::move_to(*copy, bar->transform().position(), o);
  } else {
    engine::log::error("star_gotopos: no \"star_bar\" for the star to fly to");
  }
  if (engine::ParticleSystem* ps = particles_of(*copy)) ps->play();
  engine::destroy(copy, 1.5f);  // it has reached the bar and its sparkles have faded by then
}

void star_gotopos::to_item_parent() {
  engine::SceneObject* copy = tempObject.get();
  if (!copy) return;
  if (engine::SceneObject* parent = item_parent()) copy->transform().set_parent(parent, true);
  else engine::log::warning("star_gotopos: no drag controller with an ItemParent; the star copy stays where it was made");
}

// The timers are queued whether or not launch_copy succeeds, so the bar still advances when there
// is no template.
void star_gotopos::star_press() {
  // Blocks every star until enable runs, so a second star cannot be tapped during the 0.5 s before
  // this one is counted.
  for (auto& s : star)
    if (engine::SceneObject* o = s.get()) set_button_enabled(*o, false);
  play_sound_named("star_press");
  set_button_enabled(object(), false);
  // Hidden by scale, not deactivated: the calls queued below still have to run on this object.
  transform().set_local_scale({0, 0, 0});
  launch_copy();
  // "enable" is queued before "stop_p": at the same moment the bar may fill, and the stars must
  // then stay blocked until the gift box has been opened.
  invoke("enable", 0.5f);
  invoke("stop_p", 0.5f);
  invoke("stop", 0.6f);
  to_item_parent();
}

void star_gotopos::flyingstar_press() {
  engine::log::info("come in");
  play_sound_named("star_press");
  if (engine::tween::runner().is_tweening(object().id(), engine::TweenProperty::position)) {
    // The path tween is paused before the star is moved aside, or it would go on setting the
    // position.
    engine::tween::pause(object());
    move_x(object(), offscreen_x);
  }
  launch_copy();
  transform().set_local_scale({0, 0, 0});
  move_x(object(), offscreen_x);
  // Must be set before stop_p runs, as stop_p reads and clears it to decide whether to park the
  // flying star.
  chk = true;
  invoke("stop_p", 0.5f);
  invoke("stop", 0.5f);
  to_item_parent();
  engine::log::infof("{}", *counter);
}

void star_gotopos::park_flying_star(engine::SceneObject& flying) {
  move_x(flying, offscreen_x);
  flying.transform().set_local_scale({1.4f, 1.4f, 0.f});
  // The next flight starts about 13 s after parking: 4 s here, then the 9 s wait at the start of
  // flying_star::strt.
  invoke("w8fornewstar", 4.0f);
}

void star_gotopos::stop_p() {
  // A reference, so the increment and the later reset to -1 change the run-wide counter itself.
  int& lit = *counter;
  ++lit;
  engine::log::infof("{}", lit);
  // The index is checked because the room may have fewer segments than the counter has reached;
  // the count still advances then, with an error logged.
  if (lit >= 0 && lit < static_cast<int>(stars.size()) && stars[lit]) {
    stars[lit]->transform().set_local_scale({1, 1, 0});
  } else {
    engine::log::errorf("star_gotopos: no bar segment {} ({} found)", lit, stars.size());
  }
  if (chk) {
    chk = false;
    if (auto* fs = object().get_component<flying_star>()) fs->set_enabled(true);
    if (engine::SceneObject* flying = engine::SceneObject::find_with_tag("flying_star")) park_flying_star(*flying);
    else engine::log::error("star_gotopos: no object tagged \"flying_star\"");
  }
  // With six segments the bar is full at index 5: a counter of 4 becomes 5 here and then -1, so
  // the next star begins at segment 0 again.
  if (lit >= segments - 1) {
    for (auto& s : star)
      if (engine::SceneObject* o = s.get()) set_button_enabled(*o, false);
    lit = -1;
    if (engine::SceneObject* bar = engine::SceneObject::find("star_bar")) set_button_enabled(*bar, false);
    play_sound_named("star_submit");
    if (stars.size() >= static_cast<std::size_t>(segments) && stars[segments - 1])
      stars[segments - 1]->transform().set_local_scale({1, 1, 0});
    gift_Script* box = gift_box ? gift_box->get_component<gift_Script>() : nullptr;
    if (box) box->box_open();
    else engine::log::error("star_gotopos: the bar is full but there is no gift box (tag \"gift_box\")");
  }
}

void star_gotopos::stop() {
  // The copy destroys itself after 1.5 s, so the reference is tested before use.
  if (engine::SceneObject* copy = tempObject.get())
    if (engine::ParticleSystem* ps = particles_of(*copy)) ps->stop();
}

void star_gotopos::enable() {
  // Enables every tagged star, including those already tapped, which stay hidden by their zero
  // scale.
  for (auto& s : star)
    if (engine::SceneObject* o = s.get()) set_button_enabled(*o, true);
}

void star_gotopos::w8fornewstar() {
  flying_star* fs = object().get_component<flying_star>();
  // The component may sit on this object or on the one tagged "flying_star"; this object is tried
  // first.
  if (!fs)
    if (engine::SceneObject* flying = engine::SceneObject::find_with_tag("flying_star")) fs = flying->get_component<flying_star>();
  if (!fs) {
    engine::log::error("star_gotopos: no flying_star to start again");
    return;
  }
  fs->start_routine("strt");
}

// Resets the count only; segments already lit keep their scale.
void star_gotopos::counterzero() { counter = -1; }

}  // namespace game
