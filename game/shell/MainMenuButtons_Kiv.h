#pragma once
// The main menu's consent panel (shown until accepted), the back key (closes an open panel, else
// opens the exit panel or the rate-us panel) and three links out of the game.
//
// The back key opens the exit panel once the player is known to have rated: when "AppRate" (rated
// from the rate popup) or "RateUs" (went to the store from the rating panel) is 1. Nothing in the
// game ever writes "rateus", so that key is not read.

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

class MainMenuButtons_Kiv : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> ExistPanel;
  engine::Ref<engine::SceneObject> RateUs;
  engine::Ref<engine::SceneObject> GDPRPanel;
  bool ispanel = false;

  static void reflect(engine::TypeBuilder<MainMenuButtons_Kiv>& t);
  void start() override;
  void update() override;

  void ClosePanel();
  void ExitApplication();
  void CloseGDPRPanel();
  void MoreGames();
  void RateUsLink();
  void PrivacyPolicyLink();

  // Whether a stored flag says the player has rated.
  static bool player_has_rated();
};

}  // namespace game
