#pragma once
// Remote settings: a JSON object of key -> int, bool or string, fetched once at start.
// Every read names a default; it answers that default until the values have arrived, when the
// document is missing or malformed, when the key is absent, or when the value has another type.
// Each such case is logged once per key, not at every read.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

class RemoteSettings {
 public:
  using FetchListener = std::function<void(bool arrived)>;

  virtual ~RemoteSettings() = default;
  // True once a valid document has arrived.
  virtual bool arrived() const = 0;
  virtual int get_int(std::string_view key, int fallback) const = 0;
  virtual bool get_bool(std::string_view key, bool fallback) const = 0;
  virtual std::string get_string(std::string_view key, std::string fallback) const = 0;
  // Calls `listener` from update() once the fetch has ended (at once for a fetch already ended);
  // returns an id for remove_fetch_listener.
  virtual int add_fetch_listener(FetchListener listener) = 0;
  virtual void remove_fetch_listener(int id) = 0;
  // Advances the fetch by `dt` unscaled seconds and calls the listeners due.
  virtual void update(double dt) = 0;
};

// The typed reads and the listener list, shared by the desktop service and the test double.
class RemoteSettingsBase : public RemoteSettings {
 public:
  bool arrived() const override { return document_.has_value(); }
  int get_int(std::string_view key, int fallback) const override;
  bool get_bool(std::string_view key, bool fallback) const override;
  std::string get_string(std::string_view key, std::string fallback) const override;
  int add_fetch_listener(FetchListener listener) override;
  void remove_fetch_listener(int id) override;
  void update(double dt) override;

  // True once the fetch has ended, with or without values.
  bool finished() const { return finished_; }

 protected:
  // Ends the fetch with `text`: a JSON object becomes the values; anything else is logged as malformed.
  void finish_with_text(std::string_view text);
  // Ends the fetch without values, for `reason`; `quiet` (nothing configured) logs it, and every
  // read at its default later, as info instead of an error and warnings.
  void finish_without_values(std::string reason, bool quiet = false);
  // Subclasses advance their fetch here; update() then calls the listeners.
  virtual void step(double /*dt*/) {}

 private:
  const nlohmann::json* lookup(std::string_view key, const std::string& fallback_text) const;
  void warn_once(std::string_view key, std::string_view reason, const std::string& line, bool info = false) const;

  std::optional<nlohmann::json> document_;
  bool finished_ = false;
  std::string failure_;
  bool quiet_failure_ = false;  // nothing was configured: reads at their defaults are the normal state
  struct Listener {
    int id;
    FetchListener call;
    bool called = false;
  };
  std::vector<Listener> listeners_;
  int next_listener_id_ = 1;
  mutable std::set<std::string> warned_;
};

}  // namespace services
