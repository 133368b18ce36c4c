// notifications.json of the data folder as found at start, then a schedule and a delivery.
#include <fstream>

#include "FuzzSupport.h"
#include "services/DesktopNotifications.h"
#include "services/fakes/FakeServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const auto& dir = fuzz::scratch();
  {
    std::ofstream out(dir / "notifications.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  services::fakes::FakeToasts toasts;
  services::DesktopNotifications n(dir, toasts, 1'700'000'000);
  n.start(true);
  n.schedule({"Later", "Come back", 10, "icon_0", "icon_1", "Opened"});
  n.update(1e9);
  return 0;
}
