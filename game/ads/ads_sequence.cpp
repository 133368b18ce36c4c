/*
 * Asks for an ad on every second call, in a cycle of six: calls 2 and 4 request a static ad, call
 * 6 an ad by selection.
 */
#include "game/ads/ads_sequence.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ads/AdsCaller_Kiv.h"
#include "game/ads/AssignAdIds_Kiv.h"

namespace game {

void ads_sequence::reflect(engine::TypeBuilder<ads_sequence>& t) {
  t.op("checking_counter", &ads_sequence::checking_counter);
}

void ads_sequence::checking_counter() {
  ++ads_counter;
  engine::log::info("ads counter ka number hai " + std::to_string(ads_counter));
  // Callers reach the hub without testing it: a missing hub or caller fails here, after the count.
  if (ads_counter == 2) {
    engine::log::info("static ad 1oosri bar " + std::to_string(ads_counter));
    (*AssignAdIds_Kiv::instance)->adCaller->CallStaticAd();
  } else if (ads_counter == 4) {
    engine::log::info("static ad 2oosri bar " + std::to_string(ads_counter));
    (*AssignAdIds_Kiv::instance)->adCaller->CallStaticAd();
  } else if (ads_counter == 6) {
    engine::log::info("video ad chlla " + std::to_string(ads_counter));
    // Reset before the request, so that a failure there still starts a new cycle. Left at 6, the
    // counter would go on to 7 and match no branch again.
    ads_counter = 0;
    (*AssignAdIds_Kiv::instance)->adCaller->CallAdsForSelection(1);
  }
}

}  // namespace game
