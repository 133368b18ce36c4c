#pragma once
// Desktop links: an accepted address is handed to xdg-open as its one argument (no shell).
// Without xdg-open on the machine the address is only logged.

#include "services/Links.h"
#include "services/Spawn.h"

namespace services {

class DesktopLinks final : public CheckedLinks {
 public:
  DesktopLinks(std::string store_host, std::string package_id, std::string opener = "xdg-open");
  void update(double dt) override;

 protected:
  bool launch(const std::string& address) override;

 private:
  std::string opener_;
  ChildReaper children_;
};

}  // namespace services
