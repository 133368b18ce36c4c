// Scene and template files: every engine and game class is registered, the project's content is
// the content folder, and whatever builds is destroyed again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Project.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Ui.h"
#include "game/Register.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  static const bool ready = [] {
    const char* content = std::getenv("PLAYROOMS_CONTENT");
    engine::Project::load(content ? content : PLAYROOMS_SOURCE_DIR "/content");
    engine::ui::register_all();
    engine::register_anim_types();
    engine::register_audio_types();
    engine::register_physics_types();
    game::register_all();
    return true;
  }();
  (void)ready;
  engine::LoadResult r = engine::SceneLoader::build_text(fuzz::text(data, size), "fuzz.json");
  if (!r.ok() && !r.roots.empty()) __builtin_trap();  // a failed file builds nothing
  for (engine::SceneObject* o : r.roots) engine::destroy_immediate(o);
  return 0;
}
