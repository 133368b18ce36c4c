/*
 * Keeps scheduled notifications in a list sorted by due time, mirrors it to notifications.json,
 * and shows each as a toast once its time has come. The constructor loads the file; scheduling,
 * cancelling and delivering change the list and write it back whole. Time is the start time plus
 * the steps passed to update, so nothing is delivered unless update runs. If the file could not be
 * read, or was damaged and could not be moved aside, saving is off for the run and the list lives
 * in memory only.
 */
#include "services/DesktopNotifications.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/DataFile.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "services/FileIo.h"

namespace services {
namespace {

using nlohmann::json;

bool earlier(const PendingNotification& a, const PendingNotification& b) {
  // The id breaks ties, so notifications due at the same moment keep the order in which they were
  // scheduled.
  return a.fire_at != b.fire_at ? a.fire_at < b.fire_at : a.id < b.id;
}

json to_json(const PendingNotification& n) {
  return {{"id", n.id},
          {"title", n.title},
          {"text", n.text},
          {"small_icon", n.small_icon},
          {"large_icon", n.large_icon},
          {"returned_text", n.returned_text},
          {"fire_at", n.fire_at}};
}

// An id as stored: a whole number below the largest int, so the next id always fits.
int read_id(const json& j, const char* what) {
  long long v = 0;
  if (!engine::json_int(j, 0, std::numeric_limits<int>::max() - 1, v))
    throw std::runtime_error(std::string(what) + " is not a whole number from 0 to 2147483646");
  return static_cast<int>(v);
}

// Throws for a missing or mistyped field.
PendingNotification from_json(const json& j) {
  PendingNotification n;
  n.id = read_id(j.at("id"), "id");
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  // The icons and the returned text may be absent and become empty; the fields read with at()
  // throw instead, which makes the whole file count as damaged.
  n.small_icon = j.value("small_icon", std::string());
  n.large_icon = j.value("large_icon", std::string());
  n.returned_text = j.value("returned_text", std::string());
  n.fire_at = j.at("fire_at").get<double>();
  if (!std::isfinite(n.fire_at)) throw std::runtime_error("fire_at is not a finite time");
  return n;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path data_dir, Toasts& toasts, double start_unix_seconds)
    : file_(std::move(data_dir) / "notifications.json"), toasts_(toasts), now_(start_unix_seconds) {
  load();
}

void DesktopNotifications::load() {
  engine::files::ReadResult read = engine::files::read_capped(file_, engine::limits::json_bytes);
  // No file yet is the normal first run: the list stays empty and saving stays on.
  if (read.status == engine::files::ReadStatus::missing) return;
  if (read.status == engine::files::ReadStatus::error) {
    // Saving would overwrite notifications we could not read; leave the file alone this run.
    engine::log::errorf("Notifications: cannot read {} ({}); starting without them and not saving", file_.string(),
                        read.error);
    can_save_ = false;
    return;
  }
  try {
    std::string error;
    engine::JsonReadOptions options;
    options.comments = false;
    // Larger than any file we write: damaged, and moved aside unread like any other.
    if (read.status == engine::files::ReadStatus::too_large) throw std::runtime_error(read.error);
    const auto parsed = engine::parse_json(read.bytes, file_.string(), error, options);
    if (!parsed) throw std::runtime_error(error);
    const json& doc = *parsed;
    // Entries are gathered in a local list and handed over only after everything has parsed, so
    // one bad entry never leaves half a file loaded.
    std::vector<PendingNotification> loaded;
    for (const json& entry : doc.at("pending")) loaded.push_back(from_json(entry));
    int next_id = read_id(doc.at("next_id"), "next_id");
    // Raises a next_id that lags behind the entries: ids 3 and 7 with a stored next_id of 5 give
    // 8, so no pending id is handed out twice.
    for (const auto& n : loaded) next_id = std::max(next_id, n.id + 1);
    // Scheduling's binary search and update's early stop both rely on this order, which the file
    // does not guarantee.
    std::sort(loaded.begin(), loaded.end(), earlier);
    pending_ = std::move(loaded);
    next_id_ = next_id;
  } catch (const std::exception& e) {
    const auto aside = files::move_aside(file_);
    engine::log::errorf("Notifications: {} is damaged ({}); moved to {} and starting empty", file_.string(),
                        e.what(), aside ? aside->string() : std::string("nowhere (left in place)"));
    pending_.clear();
    if (!aside) can_save_ = false;  // keep the damaged file rather than overwrite it
  }
}

void DesktopNotifications::save() const {
  if (!can_save_) {
    engine::log::errorf("Notifications: not saved: {} could not be read at start", file_.string());
    return;
  }
  json list = json::array();
  for (const auto& n : pending_) list.push_back(to_json(n));
  const json doc = {{"next_id", next_id_}, {"pending", list}};
  if (!files::write_atomically(file_, doc.dump(2))) {
    engine::log::error("Notifications: pending notifications could not be saved; they live only until the game quits");
  }
}

void DesktopNotifications::start(bool keep_pending) {
  if (keep_pending) {
    engine::log::infof("Notifications: started, keeping {} pending", pending_.size());
    return;
  }
  engine::log::infof("Notifications: started, cancelling {} pending", pending_.size());
  cancel_all();
}

bool DesktopNotifications::schedule(const NotificationRequest& request) {
  // A NaN or infinite delay has to be refused here: it would break the sort order, and loading
  // rejects a fire_at that is not finite.
  if (!std::isfinite(request.delay_seconds) || request.delay_seconds < 0) {
    engine::log::errorf("Notifications: \"{}\" not scheduled: the delay must be 0 or more seconds", request.title);
    return false;
  }
  // Runs before the id is taken, so next_id_ ends at 2147483646 at most, the largest value read_id
  // accepts on the next load.
  if (next_id_ >= std::numeric_limits<int>::max() - 1) renumber();
  PendingNotification n{next_id_++,        request.title,         request.text, request.small_icon,
                        request.large_icon, request.returned_text, now_ + request.delay_seconds};
  engine::log::infof("Notifications: \"{}\" scheduled in {} s", n.title, request.delay_seconds);
  // Inserting at the sorted position keeps the list ordered without sorting it again.
  pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), n, earlier), n);
  save();
  return true;
}

void DesktopNotifications::renumber() {
  // Ids only need to be unique among the pending ones; their order is kept.
  int id = 1;
  // The list is walked in due order, so ties keep their order too: ids 5 and 9 become 1 and 2, and
  // the next id is 3.
  for (auto& n : pending_) n.id = id++;
  next_id_ = id;
}

void DesktopNotifications::cancel_all() {
  pending_.clear();
  save();
}

std::vector<PendingNotification> DesktopNotifications::pending() const { return pending_; }

void DesktopNotifications::update(double dt) {
  // The clock never runs backwards; a zero or negative step still checks for due entries.
  if (dt > 0) now_ += dt;
  // Due entries form a prefix of the sorted list, so counting stops at the first later one. Those
  // that fell due while the game was closed go out on the first update, unless start cancelled
  // them.
  std::size_t due = 0;
  while (due < pending_.size() && pending_[due].fire_at <= now_) ++due;
  // Leaving here avoids writing the file on frames that deliver nothing.
  if (due == 0) return;
  for (std::size_t i = 0; i < due; ++i) {
    const auto& n = pending_[i];
    engine::log::infof("Notifications: delivering \"{}\"", n.title);
    // With both parts present the toast reads "title: text"; if one is empty, the other stands
    // alone without the colon.
    toasts_.show(n.text.empty() ? n.title : n.title.empty() ? n.text : n.title + ": " + n.text, ToastLength::long_toast);
  }
  // Removed and saved only after showing, so a quit in between leaves them on disk to be shown
  // again.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
  save();
}

}  // namespace services
