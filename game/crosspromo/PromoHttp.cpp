/*
 * Builds the request options of a promo download from the time-outs in force when it is called, so
 * changed time-outs reach later requests only.
 */
#include "game/crosspromo/PromoHttp.h"

#include "engine/core/Runtime.h"

namespace game::crosspromo {

PromoTimeouts& promo_timeouts() {
  static engine::PerRuntime<PromoTimeouts> t;
  return *t;
}

engine::net::HttpOptions promo_http_options(std::size_t max_bytes) {
  engine::net::HttpOptions o;
  o.connect_timeout_ms = promo_timeouts().connect_ms;
  o.total_timeout_ms = promo_timeouts().total_ms;
  o.max_bytes = max_bytes;
  return o;
}

}  // namespace game::crosspromo
