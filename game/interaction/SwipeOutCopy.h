#pragma once
// A panel item from which a swipe pulls out a copy: the copy follows the finger and, let go over
// the target zone, takes the target's place; anywhere else it falls away and is gone 1 s later.
// Scenes name it "Drag_Item".

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class SwipeOutCopy : public engine::Behaviour {
 public:
  glm::vec2 firstPressPos{0.f}, secondPressPos{0.f}, currentSwip{0.f};  // screen pixels
  engine::Ref<engine::ui::ScrollRect> srct;      // the panel holding the item
  engine::Ref<engine::SceneObject> itemTemplate;  // what a swipe pulls out
  engine::Ref<engine::SceneObject> move;          // the copy being carried
  bool objDrag = false, inst = false, objGen = false;
  bool up = false, down = false, left = false, right = false;  // the direction that pulls a copy out
  glm::vec3 pos{0.f};       // local position of a copy placed on the target
  glm::vec3 scl{1.f};       // local scale of a new copy
  engine::Ref<engine::SceneObject> obj;  // the target
  float xG = 0, xL = 0, yG = 0, yL = 0;  // the target zone (world units, bounds excluded)
  engine::Ref<engine::ParticleSystem> particl;  // played when a copy lands on the target
  int i_layer = 0;                               // drawing order of a placed copy

  static void reflect(engine::TypeBuilder<SwipeOutCopy>& t);
  void start() override;
  void update() override;
  void on_pointer_down() override;
  void on_pointer_up() override;

 private:
  void check_swipe();
  void carry();
  void drop();
  void throw_away(engine::SceneObject& copy);
};

}  // namespace game
