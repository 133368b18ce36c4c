/*
 * Connects a button on the same object to the ad hub, so that each click sends one analytics event
 * built from the scene's fields.
 */
#include "game/ads/SendAnalyticsDetails.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AssignAdIds_Kiv.h"

namespace game {

void SendAnalyticsDetails::reflect(engine::TypeBuilder<SendAnalyticsDetails>& t) {
  t.field("eventType", &SendAnalyticsDetails::eventType)
      .field("SceneName", &SendAnalyticsDetails::SceneName)
      .field("ReasonForCallingAd", &SendAnalyticsDetails::ReasonForCallingAd);
  t.op("ReportClickedEvent", &SendAnalyticsDetails::ReportClickedEvent);
}

void SendAnalyticsDetails::start() {
  CurrentButton = object().get_component<engine::ui::Button>();
  engine::Ref<SendAnalyticsDetails> self(this);
  // Without a button no listener is added, though ReportClickedEvent can still be called as an
  // operation.
  if (engine::ui::Button* button = CurrentButton.get()) {
    button->on_click.add_listener([self] {
      if (auto* me = self.get()) me->ReportClickedEvent();
    });
  }
}

void SendAnalyticsDetails::ReportClickedEvent() {
  // A scene opened without the ad hub (a test scene, a broken start) reports nothing rather than crash.
  AssignAdIds_Kiv* hub = AssignAdIds_Kiv::instance->get();
  // Only event type 0 is reported. With the default fields the event is "RewardedAd" with
  // parameter "MainMenu" set to "Get Coins".
  if (hub && eventType == static_cast<int>(EventType::RewardedAd)) hub->SendAnalytics("RewardedAd", SceneName, ReasonForCallingAd);
}

}  // namespace game
