/*
 * Starts the opener program for an address and reports whether it could be started, not whether a
 * page appeared.
 */
#include "services/DesktopLinks.h"

#include "engine/core/Log.h"

namespace services {

DesktopLinks::DesktopLinks(std::string store_host, std::string package_id, std::string opener)
    : CheckedLinks(std::move(store_host), std::move(package_id)), opener_(std::move(opener)) {}

void DesktopLinks::update(double) { children_.reap(); }

bool DesktopLinks::launch(const std::string& address) {
  std::string error;
  const auto pid = spawn_program(opener_, {address}, &error);
  if (!pid) {
    engine::log::warningf("Links: cannot start {} ({}); not opened: {}", opener_, error, address);
    return false;
  }
  // Kept so that update can reap the finished child; otherwise it would stay as a zombie process.
  children_.add(*pid);
  return true;
}

}  // namespace services
