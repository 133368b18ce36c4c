/*
 * Produces the settings text, either from inline config values or by polling a fetch, and passes
 * it to the base class to parse. The base calls step() on each update until a finish function has
 * run, so a path through step() either ends in one of them or returns to wait for the next step.
 */
#include "services/DesktopRemoteSettings.h"

#include "engine/core/Log.h"

namespace services {

DesktopRemoteSettings::DesktopRemoteSettings(RemoteSettingsConfig config, Fetcher fetcher, bool offline)
    : config_(std::move(config)), fetcher_(std::move(fetcher)), offline_(offline) {}

void DesktopRemoteSettings::step(double dt) {
  if (config_.inline_values) {
    // Only positive steps count towards the delay; with a delay of 0 the first step finishes even
    // at dt 0.
    if (dt > 0) waited_ += dt;
    if (waited_ >= config_.inline_delay_seconds) finish_with_text(config_.inline_values->dump());
    return;
  }
  if (!started_) {
    started_ = true;
    if (config_.address.empty()) {
      finish_without_values("no remote settings address is configured", true);
      return;
    }
    if (offline_) {
      finish_without_values("the network is offline; " + config_.address + " was not fetched");
      return;
    }
    if (!fetcher_) {
      finish_without_values("no HTTP client is available to fetch " + config_.address);
      return;
    }
    engine::log::infof("Remote settings: fetching {}", config_.address);
    try {
      poll_ = fetcher_(config_.address);
    } catch (const std::exception& e) {
      // A throw leaves poll_ empty, so the check below ends the fetch as not started.
      engine::log::exception("remote settings fetch", e);
    }
    if (!poll_) {
      finish_without_values("the fetch of " + config_.address + " could not start");
      return;
    }
  }
  std::optional<FetchResult> result;
  try {
    result = poll_();
  } catch (const std::exception& e) {
    engine::log::exception("remote settings fetch", e);
    result = FetchResult{false, {}, e.what()};
  }
  if (!result) return;
  poll_ = nullptr;
  if (!result->ok) {
    finish_without_values("the fetch of " + config_.address + " failed: " + result->error);
    return;
  }
  finish_with_text(result->text);
}

}  // namespace services
