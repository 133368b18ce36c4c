#pragma once
// A notification of the achievements (an unlock, or progress added): shown for 2 s, then it hides
// itself. The updater's progress notification then hands the screen to the next queued entry.
// Each showing goes to the first spot near its placed one where it hides nothing pressable.

#include <glm/vec2.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

class AchivementUnlockNotification : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> descriptionText;
  engine::Ref<engine::ui::Text> alreadyPoints;
  engine::Ref<engine::ui::Text> addingPoints;

  static constexpr float shown_seconds = 2.0f;

  static void reflect(engine::TypeBuilder<AchivementUnlockNotification>& t);
  void awake() override;
  void on_enable() override;
  engine::Routine<> DeActiveObject();

  // Sets a text when the field is set (a notification may show only some of them).
  static void set(const engine::Ref<engine::ui::Text>& text, std::string value);

 private:
  glm::vec2 home_{0.f};  // the placed spot (local units)
};

}  // namespace game
