/*
 * Starts the notification service with the scene and schedules the configured reminders once, when
 * focus is first lost.
 */
#include "game/shell/SendNotificationScript.h"

#include "engine/store/Settings.h"
#include "services/Runtime.h"

namespace game {

namespace {
constexpr const char* small_icon = "icon_0";
constexpr const char* large_icon = "icon_1";
constexpr const char* returned_text = "Opened from Minimized Notification";
}  // namespace

void SendNotificationScript::reflect(engine::TypeBuilder<SendNotificationScript>& t) {
  t.field("Data", &SendNotificationScript::Data);
}

// True keeps what is still pending from an earlier run; as the reminders are scheduled only once,
// cancelling them here would lose them.
void SendNotificationScript::start() { services::current().notifications().start(true); }

void SendNotificationScript::on_application_focus(bool focused) {
  if (focused || engine::Settings::get_int("NotificationSent", 0) != 0) return;
  // Stored before the loop, so a later focus loss cannot schedule the reminders twice.
  engine::Settings::set_int("NotificationSent", 1);
  auto& notifications = services::current().notifications();
  for (const NotificationData& d : Data)
    notifications.schedule({d.Title, d.Discription, d.NotificationTime.total_seconds(), small_icon, large_icon, returned_text});
}

}  // namespace game
