/*
 * Formats numbers for display, and wraps sound and button access so that a missing object or
 * component ends in a warning.
 */
#include "game/rewards/RewardHelpers.h"

#include <charconv>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

std::string short_number(float value) {
  // Negative zero also compares equal to 0, so it never reaches the formatting below.
  if (value == 0.0f) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "0" : (value > 0 ? "inf" : "-inf");
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same float. The
  // buffer has room for the 39 digits of the largest one.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

void play_sound_named(std::string_view name) {
  engine::SceneObject* o = engine::SceneObject::find(name);
  engine::AudioSource* a = o ? o->get_component<engine::AudioSource>() : nullptr;
  if (!a) {
    engine::log::warningf("No sound \"{}\" in the scene", name);
    return;
  }
  a->play();
}

void set_button_enabled(engine::SceneObject& object, bool on) {
  if (auto* b = object.get_component<engine::ui::Button>()) {
    b->set_enabled(on);
    return;
  }
  engine::log::warningf("'{}' has no button to {}", object.name(), on ? "enable" : "disable");
}

}  // namespace game
