#pragma once
// Local notifications: reminders scheduled with a delay that appear even after the game has quit.

#include <string>
#include <vector>

namespace services {

struct NotificationRequest {
  std::string title;
  std::string text;
  double delay_seconds = 0;      // from the moment of scheduling
  std::string small_icon;        // icon names, as the platform knows them
  std::string large_icon;
  std::string returned_text;     // handed back to the game when the player opens the notification
};

struct PendingNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string small_icon;
  std::string large_icon;
  std::string returned_text;
  double fire_at = 0;            // unix seconds
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // Starts the facility; with `keep_pending` false, notifications still waiting are cancelled.
  virtual void start(bool keep_pending) = 0;
  // Schedules one notification; false (logged) when the delay is negative or not a number.
  virtual bool schedule(const NotificationRequest& request) = 0;
  // Cancels every notification still waiting.
  virtual void cancel_all() = 0;
  // The notifications still waiting, earliest first.
  virtual std::vector<PendingNotification> pending() const = 0;
  // Advances time by `dt` unscaled seconds and delivers the notifications that fell due.
  virtual void update(double dt) = 0;
};

}  // namespace services
