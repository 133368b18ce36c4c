#pragma once
// The character panel: a toggle fans the two category buttons out (and folds them back), and each
// category button opens its list of characters; the panel also leads back to the main menu.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class hearts : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> CharacterList;      // older children
  engine::Ref<engine::SceneObject> BabyCharacterList;  // babies
  engine::Ref<engine::SceneObject> kidButton;          // category button of the older children
  engine::Ref<engine::SceneObject> YoungButton;        // category button of the babies
  bool isShowing = false;                              // category buttons fanned out

  static void reflect(engine::TypeBuilder<hearts>& t);

  // Run by the toggle: its first and second child mark where the category buttons fan out to.
  void showCharacterButtons();
  void showlist();
  void showlist2();
  void Home();

 private:
  void hide_lists();
};

}  // namespace game
