/*
 * Keeps achievement progress as floats and the claimed and unlocked flags as ints (1 for true, 0
 * for false) in the engine's settings. The accessors are static and do not touch Instance; awake
 * settles which component Instance refers to.
 */
#include "game/rewards/Orv_GameData.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Settings.h"

namespace game {

engine::PerRuntime<engine::Ref<Orv_GameData>> Orv_GameData::Instance;

void Orv_GameData::reflect(engine::TypeBuilder<Orv_GameData>&) {}

void Orv_GameData::awake() {
  // A later copy leaves here, so it neither replaces Instance nor gets marked to survive scene
  // loads.
  if (*Instance) {
    if (Instance->get() != this) engine::log::infof("Orv_GameData: '{}' is a later copy; the first one stays", object().name());
    return;
  }
  Instance = this;
  engine::dont_destroy_on_load(&object());
}

float Orv_GameData::GetAchievementProgressData(const std::string& name) { return engine::Settings::get_float(name, 0.f); }
void Orv_GameData::SetAchievementProgressData(const std::string& name, float prograss) {
  engine::Settings::set_float(name, prograss);
}
bool Orv_GameData::GetAchievemenClaim(const std::string& name) { return engine::Settings::get_int(name, 0) == 1; }
void Orv_GameData::SetAchievemenClaim(const std::string& name, bool value) { engine::Settings::set_int(name, value ? 1 : 0); }
bool Orv_GameData::GetAchievemenIsUnlock(const std::string& name) {
  // The suffix keeps this flag apart from the claimed flag: for "BronzeFree" the key is
  // "BronzeFreeunlock".
  return engine::Settings::get_int(name + "unlock", 0) == 1;
}
void Orv_GameData::SetAchievemenIsUnlock(const std::string& name, bool value) {
  engine::Settings::set_int(name + "unlock", value ? 1 : 0);
}

}  // namespace game
