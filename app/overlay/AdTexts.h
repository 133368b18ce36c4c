#pragma once
// The words on the full-screen test ad.

#include <string>

#include "services/ads/AdTypes.h"

namespace overlay {

// "Interstitial", "Rewarded video" or "Banner".
const char* kind_title(services::ads::AdKind kind);
// The network and the kind: "AdMob · Interstitial".
std::string ad_source_line(const services::ads::AdOverlay& ad);

// What the status line says; equal keys give equal lines, so the line is rebuilt only on a change.
// While the close button is hidden it counts down whole seconds.
int ad_status_key(const services::ads::AdOverlay& ad);
std::string ad_status_line(const services::ads::AdOverlay& ad);

}  // namespace overlay
