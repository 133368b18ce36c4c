#pragma once
// The device's network reachability, as the game asks it ("not reachable, or reachable by any means").

#include <optional>
#include <string_view>

namespace engine::net {

enum class Reachability { none, reachable };

// The forced value when one is set; else reachable when a non-loopback interface is up and
// running with an IPv4 address or a non-link-local IPv6 address (getifaddrs: one netlink query,
// well under a millisecond; never blocks).
Reachability reachability();

// Forces the answer of reachability() (--config "offline"/"online", tests); nullopt goes back to
// asking the system.
void force_reachability(std::optional<Reachability> value);
std::optional<Reachability> forced_reachability();

// "offline" -> none, "online" -> reachable; anything else -> nullopt.
std::optional<Reachability> reachability_from_name(std::string_view name);

}  // namespace engine::net
