/*
 * Connects the engine's HTTP client to the Fetcher interface. The outer function starts a GET and
 * returns a poll, which answers nothing until the transfer is done and then turns its outcome into
 * a FetchResult.
 */
#include "services/HttpFetch.h"

#include "engine/net/Http.h"

namespace services {

Fetcher http_fetcher() {
  return [](const std::string& url) -> FetchPoll {
    engine::net::HttpOptions options;
    options.connect_timeout_ms = 10'000;
    options.total_timeout_ms = 30'000;
    options.max_bytes = max_remote_settings_bytes;
    // A shared pointer is used because std::function needs a copyable callable; copies of the poll
    // refer to the same request.
    std::shared_ptr<engine::net::HttpRequest> request = engine::net::Http::get(url, options);
    // The poll owns the request: dropping the poll aborts a transfer still running.
    return [request]() -> std::optional<FetchResult> {
      if (!request->done()) return std::nullopt;
      if (request->network_error()) return FetchResult{false, {}, request->error()};
      if (request->http_error()) return FetchResult{false, {}, "HTTP status " + std::to_string(request->status())};
      return FetchResult{true, request->text(), {}};
    };
  };
}

}  // namespace services
