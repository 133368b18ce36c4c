#pragma once
// A Services with desktop test networks on a temporary folder, stepped in whole frames.

#include <memory>

#include "TempDir.h"
#include "services/Services.h"

namespace services::testing {

inline constexpr double frame = 1.0 / 60;

struct AdsWorld {
  explicit AdsWorld(ServiceConfig config = {}) {
    config.data_dir = dir.path();
    services = std::make_unique<Services>(std::move(config));
  }
  // Steps whole frames covering `seconds`.
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) services->update(frame);
  }
  Services& s() { return *services; }

  TempDir dir;
  std::unique_ptr<Services> services;
};

}  // namespace services::testing
