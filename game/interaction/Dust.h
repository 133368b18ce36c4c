#pragma once
// Dust that the vacuum cleaner removes: each pass of the "VacumeCleaner" counts towards the
// achievement "clean" and starts a fade of its own, so a second pass fades it faster. A room
// remembers how far its dust is cleaned.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "game/memory/Remembered.h"

namespace game {

class Dust : public engine::Behaviour, public memory::Remembered {
 public:
  static void reflect(engine::TypeBuilder<Dust>& t);
  void save_state(memory::PropState& state) const override;
  void restore_state(const memory::PropState& state) override;
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  // Quiets the object "dust (1)3fr" once the dust is nearly gone.
  void update() override;
  // Lowers the alpha of `image` by 0.1 every 0.1 s until it is 0.
  engine::Routine<> fade(engine::Ref<engine::ui::Image> image);
};

}  // namespace game
