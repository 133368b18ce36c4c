#pragma once
// HTTP GET over libcurl's multi interface, driven once a frame by Http::poll() on the main thread.
//
// Rules this module keeps:
// - Main thread only: get(), poll(), every HttpRequest member and every callback.
// - poll() never blocks or sleeps; transfers advance only inside poll().
// - Only http:// and https:// URLs; TLS peer and host verification are on; at most 5 redirects.
// - The transfer list holds requests weakly: when the last shared_ptr to a running request is
//   released, its transfer is aborted at once and nothing of it is ever delivered.
// - A request is either a network error (no usable HTTP answer: bad URL or scheme, refused
//   connection, DNS failure, TLS failure, time-out, redirect loop, body over the cap, cancelled),
//   or an HTTP error (status >= 400, body kept), or a success; never two of these.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

struct HttpOptions {
  long connect_timeout_ms = 10'000;          // time to establish the connection (incl. DNS, TLS)
  long total_timeout_ms = 60'000;            // whole transfer, redirects included
  std::size_t max_bytes = 32 * 1024 * 1024;  // body cap after content decoding; > 0
};

// Redirects followed before a transfer is a network error ("Maximum (5) redirects followed").
inline constexpr int kMaxRedirects = 5;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  ~HttpRequest();  // aborts a running transfer; no callback is called
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return url_; }
  // True once finished, failed or cancelled; stays true.
  bool done() const { return done_; }
  // Done without a usable HTTP answer; error() says why.
  bool network_error() const { return network_error_; }
  // Done with an HTTP status >= 400; the body is still available.
  bool http_error() const { return !network_error_ && status_ >= 400; }
  // Final HTTP status after redirects; 0 until an answer (and for network errors).
  long status() const { return status_; }
  // Human text for a network or HTTP error, empty otherwise.
  const std::string& error() const { return error_; }
  // The body (partial or empty after a network error).
  const std::string& text() const;
  const std::vector<std::uint8_t>& bytes() const { return body_; }

  // Aborts a running transfer: done() becomes true with network error "Request cancelled", and
  // the completion callback is dropped, never called. No effect on a finished request.
  void cancel();
  // Called once, from Http::poll() on the main thread, when the request is done (also when it was
  // already done: then at the next poll). It receives the request: capture no shared_ptr to the
  // request in its own callback, or the request keeps itself alive. Replaces an earlier callback.
  void on_done(std::function<void(HttpRequest&)> callback);

 private:
  friend class Http;
  friend struct HttpInternals;
  HttpRequest(std::string url, HttpOptions opts);

  std::string url_;
  HttpOptions opts_;
  void* easy_ = nullptr;  // CURL* while in the multi handle
  bool done_ = false;
  bool network_error_ = false;
  bool over_cap_ = false;
  bool cancelled_ = false;
  bool callback_due_ = false;  // done, callback not yet delivered
  long status_ = 0;
  std::string error_;
  std::vector<std::uint8_t> body_;
  mutable std::string text_;
  mutable bool text_ready_ = false;
  std::function<void(HttpRequest&)> callback_;
  std::vector<char> error_buffer_;
};

class Http {
 public:
  // Starts a GET (curl is set up on first use). A URL that is not http/https, or not a URL, gives
  // a request that is already done with a network error naming the scheme; no transfer is made.
  static std::shared_ptr<HttpRequest> get(std::string url, HttpOptions opts = {});
  // Once a frame: advances every transfer without blocking, then marks finished requests done and
  // calls their callbacks. Calls made from inside a callback return at once.
  static void poll();
  // Cancels every running request (as HttpRequest::cancel()).
  static void cancel_all();
  // Cancels everything and releases curl (at exit). A later get() sets curl up again.
  static void shutdown();
  // Number of transfers in flight (tests, diagnostics).
  static std::size_t running();
  // The shared libraries opened at the first request, each as the SONAMEs tried in order.
  static std::vector<std::vector<std::string>> optional_libraries();
};

}  // namespace engine::net
