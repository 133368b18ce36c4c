#pragma once
// Analytics: custom events with a name and named values.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

using EventValue = std::variant<int, double, std::string, bool>;

struct EventParam {
  std::string name;
  EventValue value;

  EventParam(std::string n, int v) : name(std::move(n)), value(v) {}
  EventParam(std::string n, double v) : name(std::move(n)), value(v) {}
  EventParam(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
  EventParam(std::string n, bool v) : name(std::move(n)), value(v) {}
  EventParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  EventParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Reports one custom event; an empty name is refused with a warning. Never throws.
  virtual void log_event(std::string_view name, const std::vector<EventParam>& params = {}) = 0;
};

}  // namespace services
