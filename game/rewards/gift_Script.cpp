/*
 * Takes the gift box from a full bar to the next round. star_gotopos calls box_open() when the bar
 * fills, which scales the box in; gift_box() then flips the lid, presents one item, empties the
 * bar and queues the stars' return; reset_box() prepares the box for another opening. Stars and
 * bar segments are looked up by tag, and the star counter is shared with star_gotopos.
 */
#include "game/rewards/gift_Script.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/rewards/RewardHelpers.h"
#include "game/rewards/star_gotopos.h"

namespace game {

void gift_Script::reflect(engine::TypeBuilder<gift_Script>& t) {
  t.field("lid", &gift_Script::lid, engine::required)
      .field("giftbox", &gift_Script::giftbox, engine::required)
      .field("col", &gift_Script::col, engine::required)
      .field("items", &gift_Script::items)
      .field("randomno", &gift_Script::randomno)
      .field("chk", &gift_Script::chk);
  t.op("box_open", &gift_Script::box_open)
      .op("gift_box", &gift_Script::gift_box)
      .op("reset_bar", &gift_Script::reset_bar)
      .op("zerostar", &gift_Script::zerostar)
      .op("resetpos", &gift_Script::resetpos)
      .op("reset_box", &gift_Script::reset_box)
      .op("w8_sound", &gift_Script::w8_sound);
}

void gift_Script::look_up() {
  stars.clear();
  for (engine::SceneObject* o : engine::SceneObject::find_objects_with_tag("star")) stars.emplace_back(o);
  chk_pos.clear();
  for (engine::SceneObject* o : engine::SceneObject::find_objects_with_tag("chk_pos")) chk_pos.emplace_back(o);
}

void gift_Script::awake() {
  item_rest_.clear();
  // A missing item still gets an entry, so that item_rest_ and items keep the same indexes.
  for (const auto& i : items) item_rest_.push_back(i ? i->transform().local_position() : glm::vec3(0));
}

void gift_Script::fixed_update() { look_up(); }

void gift_Script::start() {
  look_up();
  // The lists are already filled at this point; `chk` only skips emptying the bar and bringing
  // back the stars.
  if (chk) return;
  invoke("resetpos", 0.5f);
  reset_bar();
  engine::log::info(" STAR APPEAR  MORE!!");
}

void gift_Script::reset_bar() {
  for (auto& s : chk_pos)
    if (engine::SceneObject* o = s.get()) o->transform().set_local_scale({0, 0, 0});
}

void gift_Script::zerostar() {
  for (auto& s : stars)
    if (engine::SceneObject* o = s.get()) o->transform().set_local_scale({0, 0, 0});
}

void gift_Script::resetpos() {
  for (auto& s : stars)
    if (engine::SceneObject* o = s.get()) {
      // Undoes star_gotopos::star_press(), which shrinks the pressed star to nothing and disables
      // the buttons. The flying copies use the same 1.4 scale.
      o->transform().set_local_scale({1.4f, 1.4f, 0.f});
      set_button_enabled(*o, true);
    }
}

void gift_Script::box_open() {
  engine::SceneObject& box = *giftbox;
  engine::TweenOptions grow;
  grow.duration = 1.0f;
  grow.ease = engine::Ease::out_back;
  grow.axes = {true, true, false};
  // Grows from the scale the box has now. reset_box() leaves it at zero, so on later rounds it
  // pops up from nothing.
  engine::tween::scale_to(box, {2, 2, 0}, grow);
  lid->transform().set_local_euler_angles({0, 0, 0});
  col->set_active(true);
  box.set_active(true);
  // The pop sounds 0.4 s into the one-second growth.
  invoke("w8_sound", 0.4f);
}

void gift_Script::w8_sound() { play_sound_named("gift_pop"); }

void gift_Script::gift_box() {
  MyList.clear();
  // Allows one gift per opening: the button stays off until reset_box() turns it on.
  set_button_enabled(object(), false);
  play_sound_named("gift_press");
  engine::TweenOptions flip;
  flip.duration = 0.75f;
  flip.ease = engine::Ease::out_bounce;
  flip.is_local = true;
  flip.axes = {false, false, true};
  engine::tween::rotate_to(*lid, {0, 0, 150}, flip);
  // Missing items are copied too, so an index drawn from MyList also fits items and item_rest_. A
  // missing pick is logged below.
  for (auto& i : items) MyList.push_back(i);
  if (!MyList.empty()) {
    const int n = static_cast<int>(MyList.size());
    // 0 .. n - 2: the last item is never drawn while there are two or more.
    randomno = engine::Random::range(0, n - 1);
    engine::log::infof("rand num is {}  Capacity{}", randomno, n);
    engine::log::info("inssssssss");
    // One gift at a time, each jumping out from inside the box.
    for (std::size_t k = 0; k < items.size(); ++k)
      if (engine::SceneObject* o = items[k].get()) {
        o->set_active(false);
        // An item presented earlier still stands where its jump ended, so it goes back into the
        // box first. The size check covers items added since awake().
        if (k < item_rest_.size()) o->transform().set_local_position(item_rest_[k]);
      }
    if (engine::SceneObject* drawn = MyList[static_cast<std::size_t>(randomno)].get()) {
      drawn->set_active(true);
      set_button_enabled(*drawn, true);
      engine::TweenOptions jump;
      jump.duration = 0.5f;
      jump.ease = engine::Ease::out_back;
      jump.is_local = true;
      // Only y moves, up to local y 100; x and z keep their resting values.
      jump.axes = {false, true, false};
      engine::tween::move_to(*drawn, {0, 100, 0}, jump);
    } else {
      engine::log::errorf("gift_Script: gift item {} is missing", randomno);
    }
  } else {
    engine::log::warning("gift_Script: the gift box has no items");
  }
  // Queued even when no item could be presented, so the round goes on and the stars return.
  invoke("resetpos", 5.0f);
  reset_bar();
  // Must go with reset_bar(). A flying star caught while the box was waiting may have raised the
  // counter to 0 and shown the first segment; both are undone together.
  star_gotopos::counter = -1;
}

// Restores what box_open() and gift_box() start from. The presented item stays active here; the
// next gift_box() deactivates it.
void gift_Script::reset_box() {
  lid->transform().set_local_euler_angles({0, 0, 0});
  giftbox->transform().set_local_scale({0, 0, 0});
  set_button_enabled(object(), true);
}

}  // namespace game
