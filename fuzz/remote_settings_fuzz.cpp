// A downloaded remote-settings document, then the reads the game makes of it.
#include "FuzzSupport.h"
#include "services/fakes/FakeServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  services::fakes::FakeRemoteSettings remote;
  remote.arrive_text(fuzz::text(data, size));
  for (const char* key : {"showAds", "adsCount", "moreGames", ""}) {
    (void)remote.get_bool(key, true);
    (void)remote.get_int(key, 3);
    (void)remote.get_string(key, "x");
  }
  remote.update(0.1);
  return 0;
}
