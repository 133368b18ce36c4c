#pragma once
// Places the room's two hidden stars: each at a random holder of its own list.

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class star_random_spawn : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> poses1;  // holders for the first star
  std::vector<engine::Ref<engine::SceneObject>> poses2;  // holders for the second star
  std::vector<engine::Ref<engine::SceneObject>> stars;   // the two stars it places
  int random = 0;
  int random2 = 0;

  static void reflect(engine::TypeBuilder<star_random_spawn>& t);
  void start() override;
  void change_pos();

 private:
  void place(std::size_t which, const std::vector<engine::Ref<engine::SceneObject>>& holders, int index);
};

}  // namespace game
