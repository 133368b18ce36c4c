#pragma once
// Test doubles of the small services: each records what the game asked of it and does nothing
// outside the process. Their timing matches the desktop services (events from update()).

#include <cmath>
#include <string>
#include <vector>

#include "services/Analytics.h"
#include "services/LocalNotifications.h"
#include "services/Links.h"
#include "services/RemoteSettings.h"
#include "services/ShareSheet.h"
#include "services/ToastQueue.h"

namespace services::fakes {

class FakeAnalytics final : public Analytics {
 public:
  struct Event {
    std::string name;
    std::vector<EventParam> params;
  };
  void log_event(std::string_view name, const std::vector<EventParam>& params = {}) override {
    events.push_back({std::string(name), params});
  }
  std::vector<Event> events;
};

class FakeShareSheet final : public ShareSheet {
 public:
  bool share(const ShareRequest& request) override {
    requests.push_back(request);
    return succeeds;
  }
  std::vector<ShareRequest> requests;
  bool succeeds = true;  // what share() answers
};

// The real toast queue, plus the list of every toast ever shown.
class FakeToasts final : public ToastQueue {
 public:
  struct Shown {
    std::string text;
    ToastLength length;
  };
  void show(std::string text, ToastLength length = ToastLength::short_toast) override {
    history.push_back({text, length});
    ToastQueue::show(std::move(text), length);
  }
  std::vector<Shown> history;
};

// Checks addresses like the desktop and records the accepted ones instead of opening them.
class FakeLinks final : public CheckedLinks {
 public:
  explicit FakeLinks(std::string store_host = "play.google.com", std::string package_id = "org.playrooms.game")
      : CheckedLinks(std::move(store_host), std::move(package_id)) {}
  std::vector<std::string> opened;
  bool launch_succeeds = true;  // false: as if no browser could start

 protected:
  bool launch(const std::string& address) override {
    opened.push_back(address);
    return launch_succeeds;
  }
};

// Keeps notifications in memory; time starts at `now` and advances with update().
class FakeNotifications final : public LocalNotifications {
 public:
  explicit FakeNotifications(double now_unix_seconds = 0) : now(now_unix_seconds) {}
  void start(bool keep_pending) override {
    starts.push_back(keep_pending);
    if (!keep_pending) pending_.clear();
  }
  bool schedule(const NotificationRequest& request) override {
    requests.push_back(request);
    if (!std::isfinite(request.delay_seconds) || request.delay_seconds < 0) return false;
    pending_.push_back({next_id_++, request.title, request.text, request.small_icon, request.large_icon,
                        request.returned_text, now + request.delay_seconds});
    return true;
  }
  void cancel_all() override {
    ++cancels;
    pending_.clear();
  }
  std::vector<PendingNotification> pending() const override { return pending_; }
  void update(double dt) override {
    if (dt > 0) now += dt;
    std::erase_if(pending_, [&](const PendingNotification& n) {
      if (n.fire_at > now) return false;
      delivered.push_back(n);
      return true;
    });
  }

  double now;
  std::vector<bool> starts;                  // keep_pending of each start()
  std::vector<NotificationRequest> requests;  // every schedule() call, refused ones too
  std::vector<PendingNotification> delivered;
  int cancels = 0;

 private:
  std::vector<PendingNotification> pending_;
  int next_id_ = 1;
};

// Remote settings whose fetch the test ends by hand; listeners run at the next update().
class FakeRemoteSettings final : public RemoteSettingsBase {
 public:
  void arrive(const nlohmann::json& values) { finish_with_text(values.dump()); }
  void arrive_text(std::string_view document) { finish_with_text(document); }
  void fail(std::string reason = "fetch failed") { finish_without_values(std::move(reason)); }
};

}  // namespace services::fakes
