#include "game/shell/SaveData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"

namespace game {

engine::PerRuntime<engine::Ref<SaveData>> SaveData::Instance;

namespace {

// Every object with a rect transform, active or not, of the scene and of the persistent set.
void gather(engine::SceneObject* o, std::vector<engine::Ref<engine::SceneObject>>& out) {
  if (o->transform().has_rect()) out.emplace_back(o);
  for (engine::SceneObject* c : o->transform().children()) gather(c, out);
}

bool eligible(const engine::Ref<engine::SceneObject>& ref) {
  const engine::SceneObject* o = ref.get();
  return o && o->layer() != SaveData::unsaved_layer_a && o->layer() != SaveData::unsaved_layer_b;
}

std::string key(char axis, const engine::SceneObject& go) {
  return axis + go.name() + engine::SceneManager::active_scene_name();
}

}  // namespace

void SaveData::start() {
  Instance = this;
  objects.clear();
  for (engine::ObjectSet set : {engine::ObjectSet::scene, engine::ObjectSet::persistent})
    for (engine::SceneObject* root : engine::World::get().roots(set)) gather(root, objects);
  engine::log::info(std::to_string(objects.size()));
  const std::string visited = "4" + engine::SceneManager::active_scene_name();
  if (engine::Settings::get_int(visited, 0) == 0) {
    for (const auto& o : objects)
      if (eligible(o)) Save(o.get());
    engine::Settings::set_int(visited, 1);
  } else {
    // An object that a later version of the scene added has no record yet: record its placed
    // position first, or it would be put at the origin.
    for (const auto& o : objects)
      if (eligible(o) && !engine::Settings::has_key(key('x', *o))) Save(o.get());
  }
  for (const auto& o : objects)
    if (eligible(o)) o->transform().set_local_position(LoadData(o.get()));
}

void SaveData::Save(engine::SceneObject* go) {
  const glm::vec3 p = go->transform().local_position();
  engine::Settings::set_float(key('x', *go), p.x);
  engine::Settings::set_float(key('y', *go), p.y);
  engine::Settings::set_float(key('z', *go), p.z);
}

glm::vec3 SaveData::LoadData(engine::SceneObject* go) {
  temp = {engine::Settings::get_float(key('x', *go), 0.f), engine::Settings::get_float(key('y', *go), 0.f),
          engine::Settings::get_float(key('z', *go), 0.f)};
  return temp;
}

}  // namespace game
