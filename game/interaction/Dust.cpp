/*
 * Image alpha is the one measure of how much dust is left: a cleaner's pass starts a routine that
 * lowers it, update reads it to silence a sound, and the save and restore pair carries it between
 * visits.
 */
#include "game/interaction/Dust.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "game/interaction/Progress.h"

namespace game {

namespace {
constexpr double fade_step_seconds = 0.1;
constexpr float fade_step = 0.1f;
constexpr float quiet_below = 0.2f;
}  // namespace

void Dust::reflect(engine::TypeBuilder<Dust>& t) { t.hook<engine::Hook::on_trigger_enter_2d>(engine::guard); }

void Dust::on_trigger_enter_2d(engine::Collider2D& other) {
  if (!other.object().compare_tag("VacumeCleaner")) return;
  add_progress(*this, "clean", 50);
  start_routine(fade(&object().get<engine::ui::Image>()), "fade");
}

engine::Routine<> Dust::fade(engine::Ref<engine::ui::Image> image) {
  // With two fades running, alpha 1 loses about 0.2 per 0.1 s and is gone in about half a second.
  while (image && image->color.a > 0.f) {
    co_await engine::seconds(fade_step_seconds);
    // The image is looked up again because it may have been destroyed during the wait.
    if (engine::ui::Image* i = image.get()) i->color.a = std::max(0.f, i->color.a - fade_step);
  }
}

void Dust::save_state(memory::PropState& state) const {
  if (const auto* image = object().get_component<engine::ui::Image>()) state.set("alpha", image->color.a);
}

void Dust::restore_state(const memory::PropState& state) {
  // Without a saved alpha the image keeps its present one.
  if (auto* image = object().get_component<engine::ui::Image>())
    if (const std::optional<float> alpha = state.number("alpha")) image->color.a = std::clamp(*alpha, 0.f, 1.f);
}

void Dust::update() {
  const auto* image = object().get_component<engine::ui::Image>();
  if (!image || image->color.a >= quiet_below) return;
  if (engine::SceneObject* source = engine::SceneObject::find("dust (1)3fr"))
    if (auto* sound = source->get_component<engine::AudioSource>()) sound->stop();
}

}  // namespace game
