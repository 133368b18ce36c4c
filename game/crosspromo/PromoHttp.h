#pragma once
// Transfer settings of every promo download: time-outs and a size cap per kind of file.

#include <cstddef>

#include "engine/net/Http.h"

namespace game::crosspromo {

struct PromoTimeouts {
  long connect_ms = 10'000;
  long total_ms = 30'000;  // a stalled host costs at most this, then the cache is used
};

// The time-outs in force (tests shorten them).
PromoTimeouts& promo_timeouts();

// Options for a download of at most `max_bytes`.
engine::net::HttpOptions promo_http_options(std::size_t max_bytes);

}  // namespace game::crosspromo
