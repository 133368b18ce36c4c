#pragma once
// Desktop analytics: each event is one JSON line in <data>/analytics.jsonl; nothing leaves the machine.
//   {"time": <unix seconds>, "event": "<name>", "params": {"<name>": <value>, ...}}

#include <filesystem>
#include <functional>

#include "services/Analytics.h"

namespace services {

class DesktopAnalytics final : public Analytics {
 public:
  // `unix_now` gives the wall-clock time in unix seconds stamped on each line.
  DesktopAnalytics(std::filesystem::path data_dir, std::function<double()> unix_now);
  void log_event(std::string_view name, const std::vector<EventParam>& params = {}) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::function<double()> unix_now_;
};

}  // namespace services
