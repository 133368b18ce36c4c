#pragma once
// Reminder notifications: the first time the game loses the input focus in the life of the
// installation ("NotificationSent"), every element of `Data` is scheduled with its own delay.

#include <vector>

#include "engine/core/Registry.h"
#include "game/shell/NotificationData.h"

namespace game {

class SendNotificationScript : public engine::Behaviour {
 public:
  std::vector<NotificationData> Data;

  static void reflect(engine::TypeBuilder<SendNotificationScript>& t);
  void start() override;
  void on_application_focus(bool focused) override;
};

}  // namespace game
