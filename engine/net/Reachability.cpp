/*
 * Judges from the local network interfaces alone, without sending anything, whether the machine
 * looks online. A value forced for the current runtime is answered first; otherwise one interface
 * that is up, running, not loopback and has a usable address is enough.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "engine/core/Runtime.h"

namespace engine::net {
namespace {

constinit PerRuntime<std::optional<Reachability>> forced_value;

std::optional<Reachability>& forced() {
  return *forced_value;
}

// An interface entry may carry a null address. IPv6 link-local addresses do not count, as a host
// assigns them to itself without any router; IPv4 gets no such test, so self-assigned ones pass.
bool usable_address(const sockaddr* addr) {
  if (!addr) return false;
  if (addr->sa_family == AF_INET) return true;
  if (addr->sa_family == AF_INET6) {
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(addr);
    return !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr);
  }
  return false;
}

}  // namespace

Reachability reachability() {
  if (forced()) return *forced();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::none;
  bool found = false;
  for (const ifaddrs* i = list; i && !found; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && usable_address(i->ifa_addr))
      found = true;
  }
  freeifaddrs(list);
  return found ? Reachability::reachable : Reachability::none;
}

void force_reachability(std::optional<Reachability> value) { forced() = value; }

std::optional<Reachability> forced_reachability() { return forced(); }

// The match is exact and case-sensitive: "Online" gives nullopt.
std::optional<Reachability> reachability_from_name(std::string_view name) {
  if (name == "offline") return Reachability::none;
  if (name == "online") return Reachability::reachable;
  return std::nullopt;
}

}  // namespace engine::net
