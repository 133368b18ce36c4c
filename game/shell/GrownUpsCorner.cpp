/*
 * Runs a settings panel that opens from the action handed to the parental gate. The toggles flip
 * settings stored elsewhere, then show_switches reads all three back, so the panel keeps no copy
 * that could disagree. Tidying up takes two steps: AskTidyUp shows the question, and TidyUp acts
 * only while that question is showing.
 */
#include "game/shell/GrownUpsCorner.h"

#include "engine/core/Log.h"
#include "game/memory/RoomMemory.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/SoundSwitches.h"

namespace game {

void GrownUpsCorner::reflect(engine::TypeBuilder<GrownUpsCorner>& t) {
  t.field("panel", &GrownUpsCorner::panel, engine::required)
      .field("music_switch", &GrownUpsCorner::music_switch)
      .field("music_state", &GrownUpsCorner::music_state)
      .field("sounds_switch", &GrownUpsCorner::sounds_switch)
      .field("sounds_state", &GrownUpsCorner::sounds_state)
      .field("keep_rooms_switch", &GrownUpsCorner::keep_rooms_switch)
      .field("keep_rooms_state", &GrownUpsCorner::keep_rooms_state)
      .field("tidy_confirm", &GrownUpsCorner::tidy_confirm)
      .field("switch_on", &GrownUpsCorner::switch_on)
      .field("switch_off", &GrownUpsCorner::switch_off);
  t.op("Open", &GrownUpsCorner::Open).op("Close", &GrownUpsCorner::Close);
  t.op("ToggleMusic", &GrownUpsCorner::ToggleMusic).op("ToggleSounds", &GrownUpsCorner::ToggleSounds);
  t.op("ToggleKeepRooms", &GrownUpsCorner::ToggleKeepRooms)
      .op("AskTidyUp", &GrownUpsCorner::AskTidyUp)
      .op("TidyUp", &GrownUpsCorner::TidyUp)
      .op("CancelTidyUp", &GrownUpsCorner::CancelTidyUp);
}

void GrownUpsCorner::start() { show_switches(); }

bool GrownUpsCorner::is_open() const { return panel && panel->active_self(); }

void GrownUpsCorner::Open() {
  // Asking again would replace the action already waiting at an open gate, which may belong to
  // another button.
  if (is_open() || ParentalGate::is_open()) return;
  // The answer can come many frames later, when this object may be gone. The callback can test a
  // Ref, whereas a captured raw pointer would dangle.
  engine::Ref<GrownUpsCorner> self(this);
  ParentalGate::ask([self] {
    if (!self || !self->panel) return;
    // Redrawn before the panel appears, because the settings may have changed since start.
    self->show_switches();
    self->panel->set_active(true);
    engine::log::info("Grown-ups' corner: open");
  });
}

void GrownUpsCorner::Close() {
  // Without this the question would stay active, and TidyUp would accept an answer right after the
  // next opening.
  CancelTidyUp();
  if (engine::SceneObject* p = panel.get()) p->set_active(false);
}

void GrownUpsCorner::ToggleMusic() {
  // The operation can be called by name, so this check keeps the setting unchanged unless the
  // corner is open.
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

void GrownUpsCorner::ToggleKeepRooms() {
  if (!is_open()) return;
  memory::keep_rooms(!memory::keeping_rooms());
  engine::log::infof("Grown-ups' corner: keep rooms as the child left them {}", memory::keeping_rooms() ? "on" : "off");
  show_switches();
}

void GrownUpsCorner::AskTidyUp() {
  if (!is_open()) return;
  if (engine::SceneObject* c = tidy_confirm.get()) c->set_active(true);
}

void GrownUpsCorner::TidyUp() {
  engine::SceneObject* c = tidy_confirm.get();
  if (!is_open() || !c || !c->active_self()) return;  // only as the answer to the question
  memory::tidy_up_all_rooms();
  // Hiding the question also makes a repeated TidyUp do nothing until AskTidyUp is called again.
  c->set_active(false);
}

void GrownUpsCorner::CancelTidyUp() {
  if (engine::SceneObject* c = tidy_confirm.get()) c->set_active(false);
}

void GrownUpsCorner::show_switches() {
  // Either part of a switch may be unset in the scene; the other is still updated.
  const auto show = [&](engine::ui::Image* image, engine::ui::Text* text, bool on) {
    if (image) image->sprite = on ? switch_on : switch_off;
    if (text) text->set_text(on ? "On" : "Off");
  };
  show(music_switch.get(), music_state.get(), music_switched_on());
  show(sounds_switch.get(), sounds_state.get(), sounds_switched_on());
  show(keep_rooms_switch.get(), keep_rooms_state.get(), memory::keeping_rooms());
}

}  // namespace game
