#pragma once
// Reports a custom analytics event through the ad hub when the button on its object is clicked.

#include <string>

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace game {

enum class EventType { RewardedAd = 0 };

class SendAnalyticsDetails : public engine::Behaviour {
 public:
  int eventType = static_cast<int>(EventType::RewardedAd);  // EventType
  std::string SceneName = "MainMenu";
  std::string ReasonForCallingAd = "Get Coins";
  engine::Ref<engine::ui::Button> CurrentButton;

  static void reflect(engine::TypeBuilder<SendAnalyticsDetails>& t);
  void start() override;
  void ReportClickedEvent();
};

}  // namespace game
