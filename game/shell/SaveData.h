#pragma once
// The layout memory of a scene: the first visit records the local position of every layout object
// (three floats under "x"/"y"/"z" + object name + scene name), every start puts them back.

#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

class SaveData : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> objects;
  static engine::PerRuntime<engine::Ref<SaveData>> Instance;
  glm::vec3 temp{0.f};

  void start() override;
  void Save(engine::SceneObject* go);
  glm::vec3 LoadData(engine::SceneObject* go);

  // Layers kept out of the layout memory.
  static constexpr int unsaved_layer_a = 8;
  static constexpr int unsaved_layer_b = 9;
};

}  // namespace game
