#pragma once
// One reminder of SendNotificationScript: its title, its text and its delay, as scene data:
//   {"Title": "...", "Discription": "...", "NotificationTime": {"Hours": 24, "Minutes": 0, "Seconds": 0}}

#include <string>

#include "engine/core/FieldTraits.h"

namespace game {

struct TimeToFire {
  int Hours = 0;
  int Minutes = 0;
  int Seconds = 0;

  double total_seconds() const { return Hours * 3600.0 + Minutes * 60.0 + Seconds; }
};

struct NotificationData {
  std::string Title;
  std::string Discription;
  TimeToFire NotificationTime;
};

}  // namespace game

template <>
struct engine::FieldTraits<game::TimeToFire> {
  static std::string kind() { return "notification delay"; }
  static bool read(const Json& j, game::TimeToFire& v, LoadContext& ctx, std::string& err);
  static void copy(const game::TimeToFire& a, game::TimeToFire& b, const CopyContext&) { b = a; }
};

template <>
struct engine::FieldTraits<game::NotificationData> {
  static std::string kind() { return "notification"; }
  static bool read(const Json& j, game::NotificationData& v, LoadContext& ctx, std::string& err);
  static void copy(const game::NotificationData& a, game::NotificationData& b, const CopyContext&) { b = a; }
};
