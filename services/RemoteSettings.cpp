/*
 * Holds the fetched settings document, answers typed reads from it and tells listeners when the
 * fetch ends. A subclass ends the fetch from step() through finish_with_text() or
 * finish_without_values(); either way finished_ is set, and update() stops stepping and calls the
 * listeners. The typed getters go through lookup(), which logs why a value is unavailable, and
 * then check the type themselves.
 */
#include "services/RemoteSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace services {

// The tag joins reason and key, so a key read too early and later found absent is logged once for
// each reason.
void RemoteSettingsBase::warn_once(std::string_view key, std::string_view reason, const std::string& line,
                                   bool info) const {
  std::string tag = std::string(reason) + '\n' + std::string(key);
  if (!warned_.insert(std::move(tag)).second) return;
  if (info) {
    engine::log::info(line);
  } else {
    engine::log::warning(line);
  }
}

// Null means the cause has been dealt with in the log and the caller just returns its fallback.
// Otherwise the pointer refers into document_; a JSON null counts as present and fails the
// getter's type check.
const nlohmann::json* RemoteSettingsBase::lookup(std::string_view key, const std::string& fallback_text) const {
  if (!document_) {
    if (!finished_) {
      warn_once(key, "early", fmt::format("Remote settings: \"{}\" read before the values arrived; using {}", key,
                                          fallback_text));
    } else {
      warn_once(key, "none",
                fmt::format("Remote settings: no values ({}); \"{}\" uses {}", failure_, key, fallback_text),
                quiet_failure_);
    }
    return nullptr;
  }
  const auto it = document_->find(key);
  if (it == document_->end()) {
    warn_once(key, "absent", fmt::format("Remote settings: \"{}\" is not set remotely; using {}", key, fallback_text));
    return nullptr;
  }
  return &*it;
}

int RemoteSettingsBase::get_int(std::string_view key, int fallback) const {
  const std::string fallback_text = std::to_string(fallback);
  const nlohmann::json* v = lookup(key, fallback_text);
  if (!v) return fallback;
  if (v->is_number_integer()) {
    // Each signedness is compared in its own 64-bit type: 18446744073709551615 read as signed
    // would be -1 and pass. 3000000000 exceeds 2147483647 and gives the fallback.
    const bool fits = v->is_number_unsigned()
                          ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                v->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits) return static_cast<int>(v->get<std::int64_t>());
  }
  warn_once(key, "type", fmt::format("Remote settings: \"{}\" is {}, not a 32-bit integer; using {}", key,
                                     engine::json_excerpt(*v), fallback_text));
  return fallback;
}

bool RemoteSettingsBase::get_bool(std::string_view key, bool fallback) const {
  const std::string fallback_text = fallback ? "true" : "false";
  const nlohmann::json* v = lookup(key, fallback_text);
  if (!v) return fallback;
  // Numbers such as 0 and 1 are not converted.
  if (v->is_boolean()) return v->get<bool>();
  warn_once(key, "type", fmt::format("Remote settings: \"{}\" is {}, not true or false; using {}", key,
                                     engine::json_excerpt(*v), fallback_text));
  return fallback;
}

std::string RemoteSettingsBase::get_string(std::string_view key, std::string fallback) const {
  const std::string fallback_text = "\"" + fallback + "\"";
  const nlohmann::json* v = lookup(key, fallback_text);
  if (!v) return fallback;
  if (v->is_string()) return v->get<std::string>();
  warn_once(key, "type", fmt::format("Remote settings: \"{}\" is {}, not a string; using {}", key,
                                     engine::json_excerpt(*v), fallback_text));
  return fallback;
}

// Ids count up and are not reused, so update() can find a listener again by id. Even when the
// fetch has already ended, the call waits for an update().
int RemoteSettingsBase::add_fetch_listener(FetchListener listener) {
  const int id = next_listener_id_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void RemoteSettingsBase::remove_fetch_listener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void RemoteSettingsBase::update(double dt) {
  if (!finished_) step(dt);
  // A fetch that ends in the step above notifies its listeners in this same call.
  if (!finished_) return;
  // A listener may add or remove listeners, so walk by id and look each one up again.
  std::vector<int> due;
  for (const Listener& l : listeners_) {
    if (!l.called) due.push_back(l.id);
  }
  for (int id : due) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end() || it->called) continue;
    // Set before the call, so a listener that throws is not called again. The iterator must not be
    // used after the call, since adding or removing listeners can invalidate it.
    it->called = true;
    FetchListener call = it->call;  // the listener may remove itself while running
    try {
      if (call) call(arrived());
    } catch (const std::exception& e) {
      engine::log::exception("remote settings fetch listener", e);
    }
  }
}

void RemoteSettingsBase::finish_with_text(std::string_view text) {
  std::string error;
  engine::JsonReadOptions options;
  options.comments = false;
  auto parsed = engine::parse_json(text, "the document", error, options);
  if (!parsed) {
    // "the document: malformed JSON at line 1, column 9: ..." reads "the document is malformed: ..."
    const std::string_view label = "the document: ";
    // The label must match the name given to parse_json plus a colon and space, 14 characters;
    // substr throws if the error is shorter.
    finish_without_values("the document is malformed: " + error.substr(label.size()));
    return;
  }
  nlohmann::json doc = std::move(*parsed);
  // An array or a bare number is valid JSON but has no keys to look up.
  if (!doc.is_object()) {
    finish_without_values("the document is malformed: it is not a JSON object");
    return;
  }
  engine::log::infof("Remote settings: {} values arrived", doc.size());
  // An empty object also counts as arrived; reads then report their keys as absent.
  document_ = std::move(doc);
  finished_ = true;
}

void RemoteSettingsBase::finish_without_values(std::string reason, bool quiet) {
  if (quiet) {
    engine::log::infof("Remote settings: {}", reason);
  } else {
    engine::log::errorf("Remote settings: {}", reason);
  }
  // Kept for lookup() to quote when a later read falls back.
  failure_ = std::move(reason);
  quiet_failure_ = quiet;
  finished_ = true;
}

}  // namespace services
