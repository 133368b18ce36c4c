#include "game/shell/GrownUpsCorner.h"

#include "engine/core/Log.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/SoundSwitches.h"

namespace game {

void GrownUpsCorner::reflect(engine::TypeBuilder<GrownUpsCorner>& t) {
  t.field("panel", &GrownUpsCorner::panel, engine::required)
      .field("music_switch", &GrownUpsCorner::music_switch)
      .field("music_state", &GrownUpsCorner::music_state)
      .field("sounds_switch", &GrownUpsCorner::sounds_switch)
      .field("sounds_state", &GrownUpsCorner::sounds_state)
      .field("switch_on", &GrownUpsCorner::switch_on)
      .field("switch_off", &GrownUpsCorner::switch_off);
  t.op("Open", &GrownUpsCorner::Open).op("Close", &GrownUpsCorner::Close);
  t.op("ToggleMusic", &GrownUpsCorner::ToggleMusic).op("ToggleSounds", &GrownUpsCorner::ToggleSounds);
}

void GrownUpsCorner::start() { show_switches(); }

bool GrownUpsCorner::is_open() const { return panel && panel->active_self(); }

void GrownUpsCorner::Open() {
  if (is_open() || ParentalGate::is_open()) return;
  engine::Ref<GrownUpsCorner> self(this);
  ParentalGate::ask([self] {
    if (!self || !self->panel) return;
    self->show_switches();
    self->panel->set_active(true);
    engine::log::info("Grown-ups' corner: open");
  });
}

void GrownUpsCorner::Close() {
  if (engine::SceneObject* p = panel.get()) p->set_active(false);
}

void GrownUpsCorner::ToggleMusic() {
  if (!is_open()) return;
  switch_music(!music_switched_on());
  engine::log::infof("Grown-ups' corner: music {}", music_switched_on() ? "on" : "off");
  show_switches();
}

void GrownUpsCorner::ToggleSounds() {
  if (!is_open()) return;
  switch_sounds(!sounds_switched_on());
  engine::log::infof("Grown-ups' corner: sound effects {}", sounds_switched_on() ? "on" : "off");
  show_switches();
}

void GrownUpsCorner::show_switches() {
  const auto show = [&](engine::ui::Image* image, engine::ui::Text* text, bool on) {
    if (image) image->sprite = on ? switch_on : switch_off;
    if (text) text->set_text(on ? "On" : "Off");
  };
  show(music_switch.get(), music_state.get(), music_switched_on());
  show(sounds_switch.get(), sounds_state.get(), sounds_switched_on());
}

}  // namespace game
