/*
 * Holds one action back until the code on the card is typed correctly. ask finds or builds the
 * single gate and hands it the action; open stores it, draws a code and shows the panel. The
 * keypad methods pass their input to lock_, and show_state redraws the card from its answer. A
 * correct Submit runs the action, while Cancel or a scene change drops it through close.
 */
#include "game/shell/ParentalGate.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Modal.h"

namespace game {

namespace {
constexpr const char* ask_text = "Type these numbers, then press OK.";
constexpr const char* wrong_text = "Not quite. Here are new numbers: wait a moment.";
// Unscaled time lets the rest run out even while game time is stopped.
double now() { return engine::Time::unscaled_time(); }
constexpr const char* template_name = "parental_gate";
// The start value is the largest 64-bit number, so no real frame looks like a closing frame before
// the first close.
engine::PerRuntime<std::uint64_t> closed_frame{~0ull};  // frame the gate last closed in
}  // namespace

engine::PerRuntime<engine::Ref<ParentalGate>> ParentalGate::instance;
const engine::Setting<bool> ParentalGate::switched_on{
    "ParentalGate", "enabled", true,
    engine::BadValueLine{engine::log::Level::warning,
                         "Parental gate: \"enabled\" in the configuration is not true or false; the gate stays on"}};

void ParentalGate::reflect(engine::TypeBuilder<ParentalGate>& t) {
  t.field("panel", &ParentalGate::panel, engine::required).field("question", &ParentalGate::question).field("answer", &ParentalGate::answer);
  t.field("hint", &ParentalGate::hint);
  t.op("Digit", &ParentalGate::Digit).op("Clear", &ParentalGate::Clear);
  t.op("Submit", &ParentalGate::Submit).op("Cancel", &ParentalGate::Cancel);
}

bool ParentalGate::enabled() { return switched_on.get(); }

bool ParentalGate::is_open() {
  const ParentalGate* g = instance->get();
  return g && g->panel && g->panel->active_self();
}

bool ParentalGate::holds_back_key() {
  // If the back key cancels the gate in frame 500, a handler running later in that frame finds
  // is_open false, but closed_frame is still 500 and the key stays held.
  return is_open() || *closed_frame == engine::Time::frame_count() || engine::ui::Modal::took_back_key();
}

bool ParentalGate::resting() const { return lock_.resting(now()); }

void ParentalGate::ask(std::function<void()> on_pass) {
  if (!on_pass) return;
  if (!enabled()) {
    on_pass();
    return;
  }
  if (!*instance) {
    const engine::SceneObject* tpl = engine::SceneLoader::prefab(template_name);
    if (!tpl) {
      engine::log::errorf("Parental gate: the template '{}' cannot be loaded, so nothing is opened", template_name);
      return;
    }
    engine::SceneObject* gate = engine::instantiate(*tpl);
    engine::dont_destroy_on_load(gate);
    // awake may already have claimed the slot during instantiate; this covers the case where it
    // has not. If the slot is still empty afterwards, the template lacks the component and the new
    // object is destroyed.
    if (!*instance) instance = gate->get_component<ParentalGate>();
    if (!*instance) {
      engine::log::errorf("Parental gate: the template '{}' has no ParentalGate, so nothing is opened", template_name);
      engine::destroy(gate);
      return;
    }
  }
  (*instance)->open(std::move(on_pass));
}

void ParentalGate::awake() {
  // The first gate to wake keeps the slot, and ask talks only to that one.
  if (!*instance) instance = this;
}

void ParentalGate::on_destroy() {
  // Only the registered gate empties the slot, so destroying a duplicate leaves the other
  // reachable. Once empty, the next ask builds a new gate.
  if (instance->get() == this) instance = nullptr;
}

void ParentalGate::open(std::function<void()> on_pass) {
  pending_ = std::move(on_pass);
  lock_.open(now());
  // update compares this with the active scene's name and closes the gate when they differ.
  scene_ = engine::SceneManager::active_scene_name();
  show_state();
  if (engine::SceneObject* p = panel.get()) p->set_active(true);
  engine::log::info("Parental gate: asking a grown-up");
}

void ParentalGate::close(const char* why) {
  // Drops the action, so a caller that still needs it must move it out first, as Submit does.
  pending_ = nullptr;
  if (engine::SceneObject* p = panel.get()) p->set_active(false);
  closed_frame = engine::Time::frame_count();
  engine::log::infof("Parental gate: {}", why);
}

void ParentalGate::show_state() {
  const bool rest = lock_.resting(now());
  // Lets update notice the end of a rest: after a wrong answer at 10.0, the first frame at or past
  // 12.0 redraws the card once with ask_text, and this turns false.
  was_resting_ = rest;
  if (engine::ui::Text* q = question.get()) q->set_text(lock_.question());
  if (engine::ui::Text* a = answer.get()) a->set_text(lock_.entry());
  if (engine::ui::Text* h = hint.get()) h->set_text(rest ? wrong_text : ask_text);
}

void ParentalGate::update() {
  if (!is_open()) return;
  // The asking scene is gone: the link is not wanted any more. (The back key reaches the gate
  // through its panel's Modal, as Cancel.)
  if (engine::SceneManager::active_scene_name() != scene_) close("closed by a scene change, nothing opened");
  else if (was_resting_ && !lock_.resting(now())) show_state();
}

void ParentalGate::Digit(int digit) {
  if (!is_open()) return;
  // A fifth digit also returns typed, so the card is redrawn to show "too many"; an ignored key
  // leaves it as it is.
  if (lock_.digit(digit, now()) == GateLock::Result::typed) show_state();
}

void ParentalGate::Clear() {
  if (!is_open()) return;
  if (lock_.clear(now()) == GateLock::Result::typed) show_state();
}

void ParentalGate::Submit() {
  if (!is_open()) return;
  const GateLock::Result r = lock_.submit(now());
  if (r == GateLock::Result::wrong) {
    engine::log::info("Parental gate: wrong answer, new numbers after a rest");
    show_state();
    return;
  }
  if (r != GateLock::Result::passed) return;
  // Taken out before close clears pending_, and run after it, so the action finds the gate closed
  // and can ask again without close wiping the new request.
  auto action = std::move(pending_);
  close("answered, opening");
  if (action) action();
}

void ParentalGate::Cancel() {
  if (is_open()) close("cancelled, nothing opened");
}

}  // namespace game
