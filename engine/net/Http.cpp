// HTTP GET on libcurl's multi interface.
//
// Sections: global state (the multi handle and the weak transfer table) / URL checks /
// HttpRequest / Http::get, poll, cancel_all, shutdown.
//
// libcurl is opened by name when the first request is made (engine/platform/DynamicLibrary.h):
// a program that never fetches anything never maps it, and one without it fails each request with
// a network error after a single warning.
//
// Rules: everything runs on the main thread. The transfer table maps each easy handle to a
// weak_ptr of its request, so a request released by its owner expires and its destructor takes
// the easy handle out of the multi handle before anything could be delivered. Callbacks are
// called only from poll(), after curl_multi_perform returned, one at a time, each request
// re-locked right before its call (a callback may release or cancel another request).

#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <utility>

// Calls go through a function table, where curl's type-checking macros cannot follow.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DynamicLibrary.h"

namespace engine::net {

namespace {

#define PLAYROOMS_CURL_FUNCTIONS(X)                                                                         \
  X(0, curl_global_init) X(0, curl_global_cleanup) X(0, curl_multi_init) X(0, curl_multi_cleanup)           \
  X(0, curl_multi_add_handle) X(0, curl_multi_remove_handle) X(0, curl_multi_perform)                        \
  X(0, curl_multi_info_read) X(0, curl_easy_init) X(0, curl_easy_cleanup) X(0, curl_easy_setopt)             \
  X(0, curl_easy_getinfo) X(0, curl_easy_strerror) X(0, curl_url) X(0, curl_url_set) X(0, curl_url_cleanup) \
  X(0, curl_url_strerror)

struct CurlApi {
  PLAYROOMS_CURL_FUNCTIONS(ENGINE_LIBRARY_SLOT)
};

void bind_curl(platform::SymbolBinder& binder, CurlApi& api) { PLAYROOMS_CURL_FUNCTIONS(ENGINE_LIBRARY_BIND) }

platform::OptionalApi<CurlApi>& curl_library() {
  // A library opened once for the process, as the loader keeps it mapped until exit.
  static auto* lib = new platform::OptionalApi<CurlApi>(
      "HTTP", "downloads are unavailable", platform::library_names(Http::optional_libraries()), &bind_curl);
  return *lib;
}

}  // namespace

// The SONAME has stayed libcurl.so.4 across every curl 7 and 8 release; Debian's GnuTLS build of
// the same library is the second choice.
std::vector<std::vector<std::string>> Http::optional_libraries() { return {{"libcurl.so.4", "libcurl-gnutls.so.4"}}; }

struct HttpInternals {
  const CurlApi* curl = nullptr;  // set once libcurl is loaded
  bool global_ready = false;
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::weak_ptr<HttpRequest>> transfers;
  std::vector<std::weak_ptr<HttpRequest>> due;  // done, callback to deliver at the next poll
  bool polling = false;

  HttpInternals() = default;
  HttpInternals(const HttpInternals&) = delete;
  HttpInternals& operator=(const HttpInternals&) = delete;
  // The runtime is going: requests still held elsewhere end cancelled and lose their transfer
  // here, so that their own destructors have nothing left to take out. Their callbacks are left
  // to them (one may own requests of its own).
  ~HttpInternals() {
    std::vector<std::shared_ptr<HttpRequest>> live;
    for (auto& [easy, weak] : transfers)
      if (auto r = weak.lock()) live.push_back(std::move(r));
    for (auto& r : live) {
      detach(*r);
      fail(*r, "Request cancelled (" + r->url_ + ")");
      r->cancelled_ = true;
      r->callback_due_ = false;
    }
    if (multi) curl->curl_multi_cleanup(multi);
    if (global_ready) curl->curl_global_cleanup();
  }

  static HttpInternals& get() {
    static PerRuntime<HttpInternals> s;
    return *s;
  }

  // Empty when transfers can start; otherwise why not.
  std::string ensure_ready() {
    if (!curl) curl = curl_library().get();
    if (!curl) return "HTTP is unavailable (" + curl_library().error() + ")";
    if (!global_ready) {
      if (curl->curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return "Cannot start libcurl";
      global_ready = true;
    }
    if (!multi) multi = curl->curl_multi_init();
    return multi ? std::string() : "Cannot start libcurl";
  }

  // Takes the request's easy handle out of the multi handle and frees it.
  void detach(HttpRequest& r) {
    if (!r.easy_) return;
    CURL* easy = static_cast<CURL*>(r.easy_);
    if (multi) curl->curl_multi_remove_handle(multi, easy);
    transfers.erase(easy);
    curl->curl_easy_cleanup(easy);
    r.easy_ = nullptr;
  }

  static void fail(HttpRequest& r, std::string message) {
    r.done_ = true;
    r.network_error_ = true;
    r.status_ = 0;
    r.error_ = std::move(message);
  }

  void make_due(const std::shared_ptr<HttpRequest>& r) {
    r->callback_due_ = true;
    due.push_back(r);
  }

  static std::string cap_text(std::size_t cap) {
    constexpr std::size_t kib = 1024, mib = 1024 * 1024;
    if (cap % mib == 0) return std::to_string(cap / mib) + " MiB";
    if (cap % kib == 0) return std::to_string(cap / kib) + " KiB";
    return std::to_string(cap) + " bytes";
  }

  static std::string over_cap_text(std::size_t cap) {
    return "Response body larger than the size cap of " + cap_text(cap);
  }

  static std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<HttpRequest*>(user);
    const std::size_t n = size * count;
    if (r->body_.size() + n > r->opts_.max_bytes) {
      r->over_cap_ = true;
      return CURL_WRITEFUNC_ERROR;
    }
    r->body_.insert(r->body_.end(), reinterpret_cast<std::uint8_t*>(data),
                    reinterpret_cast<std::uint8_t*>(data) + n);
    r->text_ready_ = false;
    return n;
  }

  // Fills the request's result from a finished transfer and frees the handle.
  void finish(HttpRequest& r, CURLcode code) {
    CURL* easy = static_cast<CURL*>(r.easy_);
    long status = 0;
    curl->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (r.over_cap_ || code == CURLE_FILESIZE_EXCEEDED) {
      fail(r, over_cap_text(r.opts_.max_bytes));
    } else if (code != CURLE_OK) {
      const char* detail = r.error_buffer_.empty() ? "" : r.error_buffer_.data();
      std::string text = *detail ? std::string(detail) : std::string(curl->curl_easy_strerror(code));
      fail(r, text + " (" + r.url_ + ")");
    } else {
      r.done_ = true;
      r.status_ = status;
      if (status >= 400) r.error_ = "HTTP error " + std::to_string(status) + " (" + r.url_ + ")";
    }
    detach(r);
  }
};

namespace {

// The scheme of an absolute URL (RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"),
// lower-cased; empty when the text has none.
std::string scheme_of(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    scheme.push_back(static_cast<char>(std::tolower(u)));
  }
  return scheme;
}

// Empty when curl may fetch `url`; otherwise the error text.
std::string check_url(const CurlApi& c, const std::string& url) {
  const std::string scheme = scheme_of(url);
  if (scheme.empty()) return "Invalid URL '" + url + "': no scheme (only http and https are supported)";
  if (scheme != "http" && scheme != "https")
    return "Unsupported URL scheme '" + scheme + "' in '" + url + "' (only http and https are supported)";
  CURLU* u = c.curl_url();
  if (!u) return "Out of memory while parsing '" + url + "'";
  const CURLUcode rc = c.curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
  c.curl_url_cleanup(u);
  if (rc != CURLUE_OK) return "Invalid URL '" + url + "': " + c.curl_url_strerror(rc);
  return {};
}

}  // namespace

HttpRequest::HttpRequest(std::string url, HttpOptions opts) : url_(std::move(url)), opts_(opts) {}

HttpRequest::~HttpRequest() {
  // The owner let go: abort without delivering (the weak entry in `due` simply expires).
  if (easy_) HttpInternals::get().detach(*this);
}

const std::string& HttpRequest::text() const {
  if (!text_ready_) {
    text_.assign(body_.begin(), body_.end());
    text_ready_ = true;
  }
  return text_;
}

void HttpRequest::cancel() {
  if (done_) return;
  HttpInternals::get().detach(*this);
  HttpInternals::fail(*this, "Request cancelled (" + url_ + ")");
  cancelled_ = true;
  callback_ = nullptr;
  callback_due_ = false;
}

void HttpRequest::on_done(std::function<void(HttpRequest&)> callback) {
  callback_ = std::move(callback);
  if (cancelled_) callback_ = nullptr;
  if (done_ && callback_ && !callback_due_) {
    callback_due_ = true;
    HttpInternals::get().due.push_back(weak_from_this());
  }
}

std::shared_ptr<HttpRequest> Http::get(std::string url, HttpOptions opts) {
  HttpInternals& s = HttpInternals::get();
  std::shared_ptr<HttpRequest> r(new HttpRequest(std::move(url), opts));
  if (std::string problem = s.ensure_ready(); !problem.empty()) {
    HttpInternals::fail(*r, std::move(problem));
    s.make_due(r);
    return r;
  }
  const CurlApi& c = *s.curl;
  if (std::string problem = check_url(c, r->url_); !problem.empty()) {
    HttpInternals::fail(*r, std::move(problem));
    s.make_due(r);
    return r;
  }
  if (opts.max_bytes == 0) {
    HttpInternals::fail(*r, "Invalid HTTP options: max_bytes must be greater than 0");
    s.make_due(r);
    return r;
  }
  CURL* easy = c.curl_easy_init();
  if (!easy) {
    HttpInternals::fail(*r, "Cannot create a libcurl transfer");
    s.make_due(r);
    return r;
  }
  r->error_buffer_.assign(CURL_ERROR_SIZE, '\0');
  c.curl_easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
  c.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  c.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  c.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  c.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  c.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  c.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  c.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, opts.connect_timeout_ms);
  c.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, opts.total_timeout_ms);
  c.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opts.max_bytes));
  c.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  c.curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every decoding curl has; cap applies after
  c.curl_easy_setopt(easy, CURLOPT_USERAGENT, "Playrooms/0.1");
  c.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->error_buffer_.data());
  c.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpInternals::on_write);
  c.curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  if (c.curl_multi_add_handle(s.multi, easy) != CURLM_OK) {
    c.curl_easy_cleanup(easy);
    HttpInternals::fail(*r, "Cannot add a libcurl transfer");
    s.make_due(r);
    return r;
  }
  r->easy_ = easy;
  s.transfers.emplace(easy, r);
  return r;
}

void Http::poll() {
  HttpInternals& s = HttpInternals::get();
  if (s.polling) return;
  s.polling = true;
  if (s.multi && !s.transfers.empty()) {
    int still_running = 0;
    s.curl->curl_multi_perform(s.multi, &still_running);
    // Collect first: finishing removes handles, which must not happen while reading messages.
    std::vector<std::pair<CURL*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = s.curl->curl_multi_info_read(s.multi, &left)) {
      if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
    }
    for (auto [easy, code] : finished) {
      auto it = s.transfers.find(easy);
      if (it == s.transfers.end()) continue;
      std::shared_ptr<HttpRequest> r = it->second.lock();
      if (!r) continue;  // cannot happen: an expired request has removed itself
      s.finish(*r, code);
      s.make_due(r);
    }
  }
  // Deliver callbacks. The list may grow while callbacks run (get() from a callback); those are
  // delivered at the next poll.
  std::vector<std::weak_ptr<HttpRequest>> due;
  due.swap(s.due);
  for (auto& weak : due) {
    std::shared_ptr<HttpRequest> r = weak.lock();
    if (!r || !r->callback_due_) continue;
    r->callback_due_ = false;
    auto callback = std::move(r->callback_);
    r->callback_ = nullptr;
    if (!callback) continue;
    try {
      callback(*r);
    } catch (const std::exception& e) {
      log::exception("HTTP completion callback for " + r->url_, e);
    } catch (...) {
      log::exception("HTTP completion callback for " + r->url_, "unknown exception");
    }
  }
  s.polling = false;
}

void Http::cancel_all() {
  HttpInternals& s = HttpInternals::get();
  std::vector<std::shared_ptr<HttpRequest>> live;
  for (auto& [easy, weak] : s.transfers)
    if (auto r = weak.lock()) live.push_back(std::move(r));
  for (auto& r : live) r->cancel();
}

void Http::shutdown() {
  cancel_all();
  HttpInternals& s = HttpInternals::get();
  s.due.clear();
  s.transfers.clear();
  if (s.multi) {
    s.curl->curl_multi_cleanup(s.multi);
    s.multi = nullptr;
  }
  if (s.global_ready) {
    s.curl->curl_global_cleanup();
    s.global_ready = false;
  }
}

std::size_t Http::running() { return HttpInternals::get().transfers.size(); }

}  // namespace engine::net
