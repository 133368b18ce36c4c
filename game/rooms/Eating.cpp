#include "game/rooms/Eating.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "game/panel/characterbg_script.h"

namespace game {

void Eating::reflect(engine::TypeBuilder<Eating>& t) { t.hook<engine::Hook::on_trigger_enter_2d>(engine::guard); }

void Eating::start() {
  // The character templates carry a mouth zone in every room; only the eating scene has a cup.
  if (engine::SceneManager::active_build_index() != eating_scene_index) return;
  engine::SceneObject* cup = engine::SceneObject::find("EmptyCup");
  if (!cup) throw std::runtime_error("no object named \"EmptyCup\"");
  empytCup = cup->get<engine::ui::Image>().sprite;
}

void Eating::on_trigger_enter_2d(engine::Collider2D& other_collider) {
  engine::Ref<engine::SceneObject> other = &other_collider.object();
  if (engine::SceneManager::active_build_index() != eating_scene_index) return;
  engine::SceneObject* owner = object().parent();
  const bool in_panel = owner && owner->get_component<characterbg_script>();
  if (!in_panel && other->compare_tag("food")) {
    engine::SceneObject* camera = engine::SceneObject::find("Main Camera");
    if (!camera) throw std::runtime_error("no object named \"Main Camera\"");
    camera->get<engine::AudioSource>().play();
    start_routine(FoodAnim(other.get()), "FoodAnim");
  }
  if (other->name() == "cup") {
    other->get<engine::ui::Image>().sprite = empytCup;
    engine::log::info("cup");
  }
}

engine::Routine<> Eating::FoodAnim(engine::SceneObject* go) {
  engine::Ref<engine::SceneObject> food = go;
  co_await engine::seconds(bite_seconds);
  if (!food) co_return;
  // The count is read again each pass: a bite hides one child, the next bite the one after it.
  for (int i = 0; i < food->transform().child_count(); ++i) {
    food->transform().child(i)->set_active(false);
    co_await engine::seconds(bite_seconds);
    if (!food) co_return;
  }
  food->set_active(false);
}

}  // namespace game
