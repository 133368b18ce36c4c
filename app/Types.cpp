#include "Types.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Ui.h"
#include "game/Register.h"

namespace {

// Behaviours that no scene needs to hold: the code calls them by class, never through a scene.
constexpr std::string_view code_only[] = {
    "Utility",  // class-wide touch queries the props call; an instance holds nothing
    // Only hides its own object when its scene starts: on a working more-games button it would
    // take the button away, and no scene of ours has a button to switch off.
    "MoreGamesForCrossPromo_Kiv",
};

// Drawn from the type registrations, which every runtime shares: fixed once the types are registered.
std::vector<std::string>& game_behaviours() {
  static std::vector<std::string> names;
  return names;
}

std::set<std::string> registered_behaviours() {
  std::set<std::string> out;
  for (const engine::TypeInfo* t : engine::all_types())
    if (t->is_behaviour) out.insert(t->name);
  return out;
}

}  // namespace

void register_types() {
  engine::ui::register_all();
  engine::register_anim_types();
  engine::register_audio_types();
  engine::register_physics_types();
  engine::register_media_types();
  const std::set<std::string> engine_behaviours = registered_behaviours();
  game::register_all();
  game_behaviours().clear();
  for (const std::string& n : registered_behaviours())
    if (!engine_behaviours.count(n)) game_behaviours().push_back(n);
}

std::vector<std::string> behaviours_to_place() {
  std::vector<std::string> out;
  for (const std::string& n : game_behaviours())
    if (std::find(std::begin(code_only), std::end(code_only), n) == std::end(code_only)) out.push_back(n);
  return out;
}
