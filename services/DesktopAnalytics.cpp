/*
 * Turns each event into a JSON object and appends it to the log file at once, without buffering.
 * Failures are logged and not passed on to the caller.
 */
#include "services/DesktopAnalytics.h"

#include "engine/core/Log.h"
#include "services/FileIo.h"

namespace services {

DesktopAnalytics::DesktopAnalytics(std::filesystem::path data_dir, std::function<double()> unix_now)
    : file_(std::move(data_dir) / "analytics.jsonl"), unix_now_(std::move(unix_now)) {}

void DesktopAnalytics::log_event(std::string_view name, const std::vector<EventParam>& params) {
  if (name.empty()) {
    engine::log::warning("Analytics: an event without a name is not reported");
    return;
  }
  nlohmann::json values = nlohmann::json::object();
  for (const EventParam& p : params) {
    // Visiting keeps the JSON type of each value, number, text or boolean. When a name occurs
    // twice, the later value replaces the earlier.
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  const nlohmann::json line = {{"time", unix_now_()}, {"event", std::string(name)}, {"params", values}};
  if (!files::append_json_line(file_, line)) {
    engine::log::errorf("Analytics: the event \"{}\" could not be recorded", name);
  }
}

}  // namespace services
