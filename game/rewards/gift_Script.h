#pragma once
// The gift box: it pops up when the star bar is full; a tap flips its lid open and one item jumps
// out. Five seconds later the stars come back, and the bar starts again from empty.

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class gift_Script : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> lid;
  engine::Ref<engine::SceneObject> giftbox;  // the box picture that scales in
  engine::Ref<engine::SceneObject> col;      // shown when the box opens
  std::vector<engine::Ref<engine::SceneObject>> items;    // what the box can present; each has a button
  std::vector<engine::Ref<engine::SceneObject>> stars;    // objects tagged "star", refreshed every physics step
  std::vector<engine::Ref<engine::SceneObject>> chk_pos;  // objects tagged "chk_pos", refreshed every physics step
  int randomno = 0;                                       // the item last presented
  bool chk = false;  // scene data: keep the stars and the bar as they are when the scene starts
  std::vector<engine::Ref<engine::SceneObject>> MyList;   // candidates of the current opening

  static void reflect(engine::TypeBuilder<gift_Script>& t);
  void awake() override;
  void start() override;
  void fixed_update() override;

  void box_open();
  void gift_box();
  void reset_bar();
  void zerostar();
  void resetpos();
  void reset_box();
  void w8_sound();

 private:
  void look_up();
  std::vector<glm::vec3> item_rest_;  // where each item sits inside the box before it jumps out
};

}  // namespace game
