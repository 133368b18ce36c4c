#pragma once
// The character panel: a toggle fans the two category buttons out (and folds them back), and each
// category button opens its list of characters; the panel also leads back to the main menu.
// It remembers where each character sits in its list, so that one can be sent back there.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

class hearts : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> CharacterList;      // older children
  engine::Ref<engine::SceneObject> BabyCharacterList;  // babies
  engine::Ref<engine::SceneObject> kidButton;          // category button of the older children
  engine::Ref<engine::SceneObject> YoungButton;        // category button of the babies
  bool isShowing = false;                              // category buttons fanned out
  engine::Ref<engine::AudioSource> returnSound;        // played when a character is sent back
  engine::Ref<engine::SceneObject> toggleButton;       // bounces when a character is sent back

  static engine::PerRuntime<engine::Ref<hearts>> _instance;
  // The panel of the running room, or nullptr.
  static hearts* Instance() { return _instance->get(); }

  static void reflect(engine::TypeBuilder<hearts>& t);
  void start() override;

  // Run by the toggle: its first and second child mark where the category buttons fan out to.
  void showCharacterButtons();
  void showlist();
  void showlist2();
  void Home();

  // Puts `character` back on its own spot in its list, as it sat there when the room started
  // (standing pose, held still, marked as in the panel again); with `cue`, the return sound plays
  // and the toggle bounces. False when `character` never sat in one of this panel's lists.
  bool send_home(engine::SceneObject& character, bool cue);
  // Whether the world point lies on a list that is open.
  bool over_open_list(glm::vec2 world) const;
  // Whether `o` sits in one of the lists (open or closed).
  bool in_a_list(const engine::SceneObject& o) const;

 private:
  struct ListSpot {
    engine::Ref<engine::SceneObject> character;
    engine::Ref<engine::SceneObject> parent;
    glm::vec3 local_position{0.f};
    glm::vec3 local_scale{1.f};
  };
  void hide_lists();
  void remember_homes(engine::SceneObject& list);

  std::vector<ListSpot> homes_;
};

}  // namespace game
