#pragma once
// The Velto network as the game uses it: start with a game id, then ask per placement whether an
// ad is ready and show it with a result callback.

#include <functional>
#include <string>
#include <string_view>

namespace services::ads {

enum class VeltoResult { failed = 0, skipped = 1, finished = 2 };
const char* result_name(VeltoResult result);

inline constexpr std::string_view velto_default_placement = "video";
inline constexpr std::string_view velto_rewarded_placement = "rewardedVideo";

class Velto {
 public:
  using ResultCallback = std::function<void(VeltoResult)>;

  virtual ~Velto() = default;
  // Marks every later ad request for child-directed treatment (set before initialize()).
  virtual void set_child_directed(bool child_directed) = 0;
  // Starts the network; the placements begin loading.
  virtual void initialize(const std::string& game_id) = 0;
  virtual bool is_ready(std::string_view placement) const = 0;
  // Shows an ad of `placement`; `on_result` (may be empty) runs from a later update().
  virtual void show(std::string_view placement, ResultCallback on_result) = 0;
  // Advances loads by `dt` unscaled seconds and delivers the queued results.
  virtual void update(double dt) = 0;

  bool is_ready() const { return is_ready(velto_default_placement); }
  void show(ResultCallback on_result = {}) { show(velto_default_placement, std::move(on_result)); }
};

}  // namespace services::ads
