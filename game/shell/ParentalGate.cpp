/*
 * Holds an action back until a sum has been answered. ask hands the action to the single gate,
 * first creating that gate from its template when there is none; the keypad methods build up
 * typed_, and Submit compares it with the sum. Every closing goes through close, which drops the
 * pending action, so a cancelled or wrongly answered gate cannot run it later. While the gate is
 * open, update watches for a scene change and the back key.
 */
#include "game/shell/ParentalGate.h"

#include "engine/app/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

namespace {
constexpr int first_min = 11, first_end = 20;   // 11 .. 19
constexpr int second_min = 2, second_end = 10;  // 2 .. 9: answers 13 .. 28, always two digits
constexpr std::size_t max_digits = 2;
constexpr const char* template_name = "parental_gate";
// The frame of the last closing; the largest value means none yet, as a frame count will not reach
// it.
std::uint64_t closed_frame = ~0ull;
}  // namespace

engine::Ref<ParentalGate> ParentalGate::instance;

void ParentalGate::reflect(engine::TypeBuilder<ParentalGate>& t) {
  t.field("panel", &ParentalGate::panel, engine::required).field("question", &ParentalGate::question).field("answer", &ParentalGate::answer);
  t.op("Digit", &ParentalGate::Digit).op("Clear", &ParentalGate::Clear);
  t.op("Submit", &ParentalGate::Submit).op("Cancel", &ParentalGate::Cancel);
}

bool ParentalGate::enabled() {
  const auto& section = engine::Config::section("ParentalGate");
  const auto it = section.find("enabled");
  if (it == section.end()) return true;
  if (it->is_boolean()) return it->get<bool>();
  // Static, so a bad setting is reported once although each ask reads the configuration again.
  static bool warned = false;
  if (!warned) engine::log::warning("Parental gate: \"enabled\" in the configuration is not true or false; the gate stays on");
  warned = true;
  return true;
}

bool ParentalGate::is_open() {
  const ParentalGate* g = instance.get();
  return g && g->panel && g->panel->active_self();
}

// The closing frame counts too: if the gate's update runs before the menu's, is_open is already
// false when the menu sees the same key release.
bool ParentalGate::holds_back_key() { return is_open() || closed_frame == engine::Time::frame_count(); }

void ParentalGate::ask(std::function<void()> on_pass) {
  if (!on_pass) return;
  if (!enabled()) {
    on_pass();
    return;
  }
  if (!instance) {
    const engine::SceneObject* tpl = engine::SceneLoader::prefab(template_name);
    if (!tpl) {
      engine::log::errorf("Parental gate: the template '{}' cannot be loaded, so nothing is opened", template_name);
      return;
    }
    engine::SceneObject* gate = engine::instantiate(*tpl);
    engine::dont_destroy_on_load(gate);
    // awake may already have registered the new gate; this lookup covers the case where it has
    // not.
    if (!instance) instance = gate->get_component<ParentalGate>();
    if (!instance) {
      engine::log::errorf("Parental gate: the template '{}' has no ParentalGate, so nothing is opened", template_name);
      engine::destroy(gate);
      return;
    }
  }
  instance->open(std::move(on_pass));
}

void ParentalGate::awake() {
  if (!instance) instance = this;
}

void ParentalGate::on_destroy() {
  // Only the registered gate clears the reference, so destroying another copy leaves the
  // registered one in use.
  if (instance.get() == this) instance = nullptr;
}

void ParentalGate::open(std::function<void()> on_pass) {
  pending_ = std::move(on_pass);
  first_ = engine::Random::range(first_min, first_end);
  second_ = engine::Random::range(second_min, second_end);
  typed_.clear();
  // Remembered so that update can notice when a different scene has become active.
  scene_ = engine::SceneManager::active_scene_name();
  if (engine::ui::Text* q = question.get()) q->text = std::to_string(first_) + " + " + std::to_string(second_) + " = ?";
  show_typed();
  if (engine::SceneObject* p = panel.get()) p->set_active(true);
  engine::log::info("Parental gate: asking a grown-up");
}

void ParentalGate::close(const char* why) {
  pending_ = nullptr;
  typed_.clear();
  if (engine::SceneObject* p = panel.get()) p->set_active(false);
  closed_frame = engine::Time::frame_count();
  engine::log::infof("Parental gate: {}", why);
}

void ParentalGate::show_typed() {
  if (engine::ui::Text* a = answer.get()) a->text = typed_.empty() ? "?" : typed_;
}

void ParentalGate::update() {
  if (!is_open()) return;
  // The asking scene is gone, or the back key was pressed: the link is not wanted any more.
  if (engine::SceneManager::active_scene_name() != scene_) close("closed by a scene change, nothing opened");
  else if (engine::Input::get_key_up("escape")) close("closed with the back key, nothing opened");
}

void ParentalGate::Digit(int digit) {
  if (!is_open() || digit < 0 || digit > 9 || typed_.size() >= max_digits) return;
  typed_ += static_cast<char>('0' + digit);
  show_typed();
}

void ParentalGate::Clear() {
  typed_.clear();
  show_typed();
}

void ParentalGate::Submit() {
  if (!is_open()) return;
  // Compared as text: 14 + 7 needs exactly "21", and an empty or one-digit entry counts as a wrong
  // answer and closes the gate.
  if (typed_ != std::to_string(expected_answer())) {
    close("wrong answer, nothing opened");
    return;
  }
  // The action is moved out first because close clears pending_. It runs after close so that an
  // action which calls ask again opens a fresh question that is not wiped straight away.
  auto action = std::move(pending_);
  close("answered, opening");
  if (action) action();
}

void ParentalGate::Cancel() {
  if (is_open()) close("cancelled, nothing opened");
}

void ParentalGate::reset() {
  // Clears the static state only; the gate's object is not destroyed here.
  instance = nullptr;
  closed_frame = ~0ull;
}

}  // namespace game
