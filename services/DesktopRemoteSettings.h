#pragma once
// Desktop remote settings: the configured document is fetched once, at the first update().
// Inline values from the config stand in for a fetch (after their configured delay). With no
// address, or with the network forced offline, the fetch ends at once without values.

#include "services/Fetch.h"
#include "services/RemoteSettings.h"
#include "services/ServiceConfig.h"

namespace services {

class DesktopRemoteSettings final : public RemoteSettingsBase {
 public:
  // `fetcher` downloads the address; it may be empty when no HTTP client is available.
  DesktopRemoteSettings(RemoteSettingsConfig config, Fetcher fetcher, bool offline);

 protected:
  void step(double dt) override;

 private:
  RemoteSettingsConfig config_;
  Fetcher fetcher_;
  bool offline_;
  bool started_ = false;
  double waited_ = 0;
  FetchPoll poll_;
};

}  // namespace services
