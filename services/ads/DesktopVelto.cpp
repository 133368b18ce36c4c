/*
 * Simulates Velto with two named placements that load by themselves once a game id is given.
 * update() steps the loads and marks filled placements ready. show() hands a ready placement to
 * the stage, and closing the ad queues its result and starts the next load. Result callbacks run
 * from update(), not from inside show() or the closing of the ad.
 */
#include "services/ads/DesktopVelto.h"

#include "engine/core/Log.h"

namespace services::ads {
namespace {
constexpr const char* network_name = "Velto";
}  // namespace

const char* result_name(VeltoResult result) {
  switch (result) {
    case VeltoResult::failed: return "failed";
    case VeltoResult::skipped: return "skipped";
    case VeltoResult::finished: return "finished";
  }
  return "failed";
}

DesktopVelto::DesktopVelto(TestAdStage& stage, NetworkAdPlans plans, bool offline)
    : stage_(stage), plans_(plans), offline_(offline), alive_(std::make_shared<DesktopVelto*>(this)) {
  // Names are added only here, so later lookups by these names succeed and pointers to placements
  // stay valid.
  placements_.emplace(std::string(velto_default_placement), Placement{AdKind::interstitial});
  placements_.emplace(std::string(velto_rewarded_placement), Placement{AdKind::rewarded});
}

void DesktopVelto::initialize(const std::string& game_id) {
  if (game_id.empty()) {
    engine::log::error("Velto test network: no game id; the network stays off");
    return;
  }
  // A repeated call must not restart the loads, since start_load() would throw away ads that are
  // ready.
  if (initialized_) return;
  initialized_ = true;
  engine::log::infof("Velto test network: initialised for game {} (test ads only)", game_id);
  for (auto& [name, placement] : placements_) start_load(name, placement);
}

// Returns null for an unknown name. insert() reports true only the first time a name is added, so
// polling is_ready() with a wrong name logs one warning, not one per call.
const DesktopVelto::Placement* DesktopVelto::find(std::string_view placement) const {
  const auto it = placements_.find(placement);
  if (it != placements_.end()) return &it->second;
  if (unknown_warned_.insert(std::string(placement)).second) {
    engine::log::warningf("Velto test network: unknown placement \"{}\"", placement);
  }
  return nullptr;
}

void DesktopVelto::start_load(const std::string& name, Placement& placement) {
  log_load(network_name, placement.kind, name, child_directed_);
  placement.ready = false;
  placement.load.start(plans_.of(placement.kind), offline_);
}

bool DesktopVelto::is_ready(std::string_view placement) const {
  const Placement* p = find(placement);
  return p && p->ready;
}

void DesktopVelto::report(ResultCallback callback, VeltoResult result) {
  engine::log::infof("Velto test network: show result {}", result_name(result));
  events_.post([callback = std::move(callback), result] {
    if (callback) callback(result);
  });
}

void DesktopVelto::show(std::string_view placement_name, ResultCallback on_result) {
  Placement* placement = find(placement_name);
  if (!placement || !placement->ready) {
    engine::log::warningf("Velto test network: placement \"{}\" is not ready to show", placement_name);
    report(std::move(on_result), VeltoResult::failed);
    return;
  }
  std::weak_ptr<DesktopVelto*> alive = alive_;
  std::string name(placement_name);
  // Shared so that the callback is still reachable after the ad is moved into present(): either
  // the closing lambda or the refusal branch below uses it.
  auto callback = std::make_shared<ResultCallback>(std::move(on_result));
  FullScreenAd ad{network_name, placement->kind, {}, [alive, name, callback](double seconds) {
                    auto self = alive.lock();
                    if (!self) return;
                    DesktopVelto& velto = **self;
                    // Uses the same slack as the stage. An interstitial closed at 3.2 s is skipped
                    // and one closed at 5 s is finished; a rewarded ad cannot be closed before 5
                    // s, so it finishes.
                    const bool complete = seconds + 1e-9 >= test_ad_run_seconds;
                    velto.report(std::move(*callback), complete ? VeltoResult::finished : VeltoResult::skipped);
                    velto.start_load(name, velto.placements_.at(name));
                  }};
  if (!stage_.present(std::move(ad))) {
    report(std::move(*callback), VeltoResult::failed);
    return;
  }
  // Not reached when the stage refuses, so the placement stays ready for another try.
  placement->ready = false;
}

void DesktopVelto::update(double dt) {
  for (auto& [name, placement] : placements_) {
    if (!placement.load.step(dt)) continue;
    placement.ready = placement.load.filled();
    if (placement.ready) {
      engine::log::infof("Velto test network: placement \"{}\" is ready", name);
    } else {
      engine::log::warningf("Velto test network: placement \"{}\" failed to load: {}", name,
                            placement.load.failure());
    }
  }
  events_.deliver("Velto test network result");
}

}  // namespace services::ads
