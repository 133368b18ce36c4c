#pragma once
// The grown-ups' corner of the main menu: behind the parental gate, the music and sound-effect
// switches (SoundSwitches.h). Its card keeps two free rows for settings to come.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class GrownUpsCorner : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> panel;  // shown while the corner is open
  engine::Ref<engine::ui::Image> music_switch;
  engine::Ref<engine::ui::Text> music_state;
  engine::Ref<engine::ui::Image> sounds_switch;
  engine::Ref<engine::ui::Text> sounds_state;
  engine::Sprite switch_on;
  engine::Sprite switch_off;

  static void reflect(engine::TypeBuilder<GrownUpsCorner>& t);
  void start() override;

  // Asks a grown-up at the gate, then opens the corner.
  void Open();
  void Close();
  void ToggleMusic();
  void ToggleSounds();

  bool is_open() const;

 private:
  void show_switches();
};

}  // namespace game
