#pragma once
// One achievement as the panel lists it (scene data): the key the game reports progress under,
// what the player sees, and the progress at which it unlocks.
//
//   {"Key": "tea", "Name": "Tea Party", "Description": "...", "IconIncomplete": "art/...svg",
//    "IconComplete": "art/...svg", "RewardPoints": 10, "TargetProgress": 150}

#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"

namespace game {

struct Achievement {
  std::string Key;           // the id passed to AchievementUpdater::Add; the stored key of the progress
  std::string Name;          // the shown title; the claimed flag is stored under "is" + Name
  std::string Description;
  engine::Sprite IconIncomplete;
  engine::Sprite IconComplete;
  int RewardPoints = 0;
  float TargetProgress = 0;  // unlocks when the stored progress is at least this (> 0)
  bool Earned = false;       // part of the record; not read
  float currentProgress = 0; // part of the record; not read
};

}  // namespace game

// Read from a JSON object; Key and Name are required, the target must be above 0.
template <>
struct engine::FieldTraits<game::Achievement> {
  static std::string kind() { return "achievement"; }
  static bool read(const Json& j, game::Achievement& v, LoadContext& ctx, std::string& err);
  static void copy(const game::Achievement& a, game::Achievement& b, const CopyContext&) { b = a; }
};
