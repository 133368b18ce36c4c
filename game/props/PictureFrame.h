#pragma once
// A picture frame: a press shows a picture picked at random from `pictures` (the same one may
// come again), on the pressed object's image or, with `on_child`, on its child 0's.

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace game {

class PictureFrame : public engine::Behaviour {
 public:
  std::string operation;
  std::vector<engine::Sprite> pictures;
  std::string achievement;  // progress 50 reported first on every press; empty for none
  bool on_child = false;

  static void reflect(engine::TypeBuilder<PictureFrame>& t);
  // Changes the picture of `frame` (the pressed object); an empty list throws, after the progress.
  void press(engine::SceneObject& frame);
};

}  // namespace game
