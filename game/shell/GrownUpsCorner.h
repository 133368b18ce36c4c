#pragma once
// The grown-ups' corner of the main menu: behind the parental gate, the music and sound-effect
// switches (SoundSwitches.h), the switch that keeps rooms as the child left them and the tidy-up
// of every room, which asks first (game/memory/RoomMemory.h).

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
  engine::Ref<engine::ui::Image> keep_rooms_switch;
  engine::Ref<engine::ui::Text> keep_rooms_state;
  engine::Ref<engine::SceneObject> tidy_confirm;  // "Tidy up all rooms?" with its two answers
  engine::Sprite switch_on;
  engine::Sprite switch_off;

  static void reflect(engine::TypeBuilder<GrownUpsCorner>& t);
  void start() override;

  // Asks a grown-up at the gate, then opens the corner.
  void Open();
  void Close();
  void ToggleMusic();
  void ToggleSounds();
  void ToggleKeepRooms();
  // Asks whether to tidy up; TidyUp answers yes, CancelTidyUp (or the back key) no.
  void AskTidyUp();
  void TidyUp();
  void CancelTidyUp();

  bool is_open() const;

 private:
  void show_switches();
};

}  // namespace game
