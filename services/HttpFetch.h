#pragma once
// The remote-settings download over the engine's HTTP client. Transfers advance inside
// engine::net::Http::poll(), which the engine's main loop calls once a frame.

#include <cstddef>

#include "services/Fetch.h"

namespace services {

inline constexpr std::size_t max_remote_settings_bytes = 1024 * 1024;

// A Fetcher that GETs the address (10 s to connect, 30 s in all, at most 1 MiB); an HTTP status
// of 400 or more counts as a failed fetch.
Fetcher http_fetcher();

}  // namespace services
