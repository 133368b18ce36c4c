#pragma once
// The parental gate: before the game opens anything outside itself (a store page, a web page, the
// share sheet), a grown-up types a four-digit code that the card spells out in words (GateLock
// holds the rules). A wrong answer shows a new code after a short rest of the keys; a tap beside
// the card, the close button, the back key or a scene change closes the gate with nothing done.
//
// Callers use ask(); the gate draws itself on its own persistent canvas above every scene (made
// from content/prefabs/parental_gate.json the first time when the splash did not bring one).
// `--config` can switch it off for tests and scripts: {"ParentalGate": {"enabled": false}}.

#include <functional>
#include <string>

#include "engine/core/FieldOverrides.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/GateLock.h"

namespace game {

class ParentalGate : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> panel;       // shown while the gate is open
  engine::Ref<engine::ui::Text> question;       // "seven two nine four"
  engine::Ref<engine::ui::Text> hint;           // what to do, or "not quite" after a wrong answer
  engine::Ref<engine::ui::Text> answer;         // the digits typed so far

  static engine::PerRuntime<engine::Ref<ParentalGate>> instance;
  // The switch of every gate, set by --config (the engine reads it; a value other than true or
  // false is warned about and the gate stays on).
  static const engine::Setting<bool> switched_on;

  // Runs `on_pass` once a grown-up has answered (at once when the gate is switched off); a failed
  // or cancelled gate never runs it. `on_pass` runs later, on the main loop: capture Refs, not
  // raw pointers. A second ask while the gate is open replaces the first one's action.
  static void ask(std::function<void()> on_pass);
  // False only when --config switched the gate off.
  static bool enabled();
  static bool is_open();
  // True while the gate is open or closed in this frame, or the back key went to an open panel:
  // other back-key handlers then leave the key alone.
  static bool holds_back_key();

  static void reflect(engine::TypeBuilder<ParentalGate>& t);
  void awake() override;
  void update() override;
  void on_destroy() override;

  // Keypad and buttons of the gate.
  void Digit(int digit);
  void Clear();
  void Submit();
  void Cancel();

  // The expected answer (tests and scripted plays read it like a grown-up reads the card).
  int expected_answer() const { return lock_.code(); }
  bool resting() const;

 private:
  void open(std::function<void()> on_pass);
  void close(const char* why);
  void show_state();

  std::function<void()> pending_;
  std::string scene_;
  GateLock lock_;
  bool was_resting_ = false;
};

}  // namespace game
