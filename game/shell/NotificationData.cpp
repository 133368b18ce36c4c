/*
 * Reads reminders from scene data strictly. read_members walks a JSON object, refuses names
 * outside the given list and passes each value to the caller's callback; the reminder's reader
 * uses the delay's reader for its nested member. Both fill a local value and assign it only after
 * the whole object was read, so a failed read leaves the caller's value as it was.
 */
#include "game/shell/NotificationData.h"

namespace engine {

namespace {
// Reads the members named in `names` of object `j`; an unknown member is an error (a misspelt key
// would otherwise silently become 0).
template <class F>
bool read_members(const Json& j, std::initializer_list<std::string_view> names, std::string& err, F&& read_one) {
  if (!j.is_object()) {
    err = "expected an object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view n : names) known = known || it.key() == n;
    if (!known) {
      err = "unknown member \"" + it.key() + "\"";
      return false;
    }
    if (!read_one(it.key(), it.value())) {
      // Each level puts its member name in front, so a negative hour in a reminder is reported as
      // "NotificationTime: Hours: a delay cannot be negative".
      err = it.key() + ": " + err;
      return false;
    }
  }
  return true;
}
}  // namespace

bool FieldTraits<game::TimeToFire>::read(const Json& j, game::TimeToFire& v, LoadContext& ctx, std::string& err) {
  // Members left out keep their defaults: {"Hours": 24} gives 24, 0 and 0, which total_seconds
  // turns into 86400.
  game::TimeToFire out;
  const bool ok = read_members(j, {"Hours", "Minutes", "Seconds"}, err, [&](const std::string& key, const Json& value) {
    // The last branch can only be Seconds, because read_members has already refused other names.
    int& target = key == "Hours" ? out.Hours : key == "Minutes" ? out.Minutes : out.Seconds;
    if (!FieldTraits<int>::read(value, target, ctx, err)) return false;
    if (target < 0) {
      err = "a delay cannot be negative";
      return false;
    }
    return true;
  });
  if (ok) v = out;
  return ok;
}

bool FieldTraits<game::NotificationData>::read(const Json& j, game::NotificationData& v, LoadContext& ctx,
                                               std::string& err) {
  game::NotificationData out;
  const bool ok =
      read_members(j, {"Title", "Discription", "NotificationTime"}, err, [&](const std::string& key, const Json& value) {
        if (key == "Title") return FieldTraits<std::string>::read(value, out.Title, ctx, err);
        if (key == "Discription") return FieldTraits<std::string>::read(value, out.Discription, ctx, err);
        return FieldTraits<game::TimeToFire>::read(value, out.NotificationTime, ctx, err);
      });
  if (ok) v = out;
  return ok;
}

}  // namespace engine
