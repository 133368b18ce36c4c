#pragma once
// A tappable star (hidden in the room, or the flying star): a tap hides it and sends a copy flying
// to the star bar, where the next segment lights up. The sixth segment opens the gift box.
//
// The count of lit segments is run-wide (`counter`, -1 for none), so stars tapped in one room
// count towards the bar in the next; each room's bar shows only the segments lit in that room.

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

class star_gotopos : public engine::Behaviour {
 public:
  static engine::PerRuntime<int> counter;  // index of the last lit bar segment; -1 when none

  engine::Ref<engine::SceneObject> posx;      // the star bar ("star_bar"), looked up each frame
  engine::Ref<engine::SceneObject> pos;       // where the flying copy is created
  engine::Ref<engine::SceneObject> gift_box;  // the object tagged "gift_box", looked up each frame
  std::vector<engine::Ref<engine::SceneObject>> stars;  // bar segments ("chk_pos") in bar order
  std::vector<engine::Ref<engine::SceneObject>> star;   // every tappable star ("star")
  engine::Ref<engine::SceneObject> starTemplate;        // the flying copy
  bool chk = false;                                     // the last tap was on the flying star
  engine::Ref<engine::SceneObject> tempObject;          // the copy made by the last tap

  static constexpr int segments = 6;
  static constexpr float offscreen_x = -1624.f;  // local x of the flying star while it waits

  static void reflect(engine::TypeBuilder<star_gotopos>& t);
  void start() override;
  void update() override;

  void star_press();
  void flyingstar_press();
  void stop_p();
  void stop();
  void enable();
  void w8fornewstar();
  void counterzero();

 private:
  void look_up();
  void launch_copy();
  void to_item_parent();
  void park_flying_star(engine::SceneObject& flying);
};

}  // namespace game
