/*
 * Reads one achievement from JSON and refuses malformed records. The object's member names are
 * checked first, then each member is read into a local record, and the finished record is checked
 * as a whole before it is handed out. On failure err tells what was wrong.
 */
#include "game/rewards/Achievement.h"

#include <cmath>
#include <set>

#include "engine/ui/Fields.h"

namespace engine {

namespace {

template <class T>
bool read_member(const Json& j, const char* name, T& out, LoadContext& ctx, std::string& err) {
  // An absent member is no error: out keeps its default, and required members are tested later.
  if (!j.contains(name)) return true;
  if (!FieldTraits<T>::read(j[name], out, ctx, err)) {
    err = std::string("\"") + name + "\": " + err;
    return false;
  }
  return true;
}

}  // namespace

bool FieldTraits<game::Achievement>::read(const Json& j, game::Achievement& v, LoadContext& ctx, std::string& err) {
  static const std::set<std::string> known{"Key", "Name", "Description", "IconIncomplete", "IconComplete",
                                           "RewardPoints", "TargetProgress", "Earned", "currentProgress"};
  if (!j.is_object()) {
    err = "expected an object with Key, Name, Description, icons, RewardPoints and TargetProgress";
    return false;
  }
  // Rejecting unknown names exposes typos; "RewardPoint" would otherwise leave the reward at 0
  // without a word.
  for (const auto& [k, _] : j.items())
    if (!known.count(k)) {
      err = "unknown member \"" + k + "\"";
      return false;
    }
  // Filled locally, so v stays untouched when any step below fails.
  game::Achievement a;
  if (!read_member(j, "Key", a.Key, ctx, err) || !read_member(j, "Name", a.Name, ctx, err) ||
      !read_member(j, "Description", a.Description, ctx, err) ||
      !read_member(j, "IconIncomplete", a.IconIncomplete, ctx, err) ||
      !read_member(j, "IconComplete", a.IconComplete, ctx, err) ||
      !read_member(j, "RewardPoints", a.RewardPoints, ctx, err) ||
      !read_member(j, "TargetProgress", a.TargetProgress, ctx, err) || !read_member(j, "Earned", a.Earned, ctx, err) ||
      !read_member(j, "currentProgress", a.currentProgress, ctx, err))
    return false;
  // Catches missing and empty members alike, as an absent one leaves the default empty string.
  if (a.Key.empty() || a.Name.empty()) {
    err = "an achievement needs a Key and a Name";
    return false;
  }
  // A target of 0 or less would count as reached before anything was done.
  if (!(a.TargetProgress > 0) || !std::isfinite(a.TargetProgress)) {
    // NaN fails the comparison and infinity fails isfinite, so both are refused here as well.
    err = "\"TargetProgress\" of \"" + a.Key + "\" must be above 0";
    return false;
  }
  v = std::move(a);
  return true;
}

}  // namespace engine
