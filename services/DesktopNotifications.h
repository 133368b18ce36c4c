#pragma once
// Desktop local notifications, kept in <data>/notifications.json:
//   {"next_id": 4, "pending": [{"id": 3, "title": "...", "text": "...", "small_icon": "...",
//     "large_icon": "...", "returned_text": "...", "fire_at": <unix seconds>}, ...]}
// A notification that falls due while the game runs, or that fell due while it was closed, is
// delivered at the next update() as a long toast "<title>: <text>". A damaged file is moved
// aside (kept for inspection) and the facility starts empty.

#include <filesystem>

#include "services/LocalNotifications.h"
#include "services/Toasts.h"

namespace services {

class DesktopNotifications final : public LocalNotifications {
 public:
  // `start_unix_seconds` is the wall-clock time now; later time comes from update(). `toasts` must outlive this.
  DesktopNotifications(std::filesystem::path data_dir, Toasts& toasts, double start_unix_seconds);

  void start(bool keep_pending) override;
  bool schedule(const NotificationRequest& request) override;
  void cancel_all() override;
  std::vector<PendingNotification> pending() const override;
  void update(double dt) override;

  double now() const { return now_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  void load();
  void save() const;
  void renumber();  // gives the pending ones ids 1, 2, ... when ids run out

  std::filesystem::path file_;
  Toasts& toasts_;
  double now_;
  int next_id_ = 1;
  bool can_save_ = true;
  std::vector<PendingNotification> pending_;  // kept sorted by fire time, then id
};

}  // namespace services
