/*
 * Runs an HTTP server on its own thread, on a free loopback port, for as long as the object lives.
 * A test registers an answer for a path and hands the address from url() to the game; answer()
 * then looks the path up for each request. The routes and the hit counts are shared between the
 * test's thread and the server's, so both are touched only under the mutex.
 */
#pragma once
// A local HTTP server for the promo downloads: each path answers with a body, an HTTP error, a
// stall, a redirect to itself, or nothing at all (unknown paths are 404). Hits are counted.

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace promo_test {

class PromoServer {
 public:
  PromoServer() {
    // A client that gives up during a stall closes its socket, and writing to it would otherwise
    // end the test process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    // Binding comes before the thread starts, so the port is known by the time url() can be
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes the listening call return so that join() can finish; destroying a thread that is
  // still joinable would terminate the process.
  ~PromoServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void serve(const std::string& path, std::string body) { set(path, Route{Route::Kind::body, std::move(body), 200}); }
  void serve_file(const std::string& path, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    serve(path, ss.str());
  }
  void fail(const std::string& path, int status) { set(path, Route{Route::Kind::body, "no", status}); }
  void stall(const std::string& path, int ms) { set(path, Route{Route::Kind::stall, {}, 200, ms}); }
  void redirect_loop(const std::string& path) { set(path, Route{Route::Kind::loop, {}, 302}); }

  // A path that was never asked for gives 0. Requests answered with 404 count too.
  int hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  int total_hits() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [_, c] : hits_) n += c;
    return n;
  }

 private:
  // The status is used by body routes and the delay by stall routes.
  struct Route {
    enum class Kind { body, stall, loop } kind;
    std::string body;
    int status = 200;
    int stall_ms = 0;
  };
  void set(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
  }
  void answer(const httplib::Request& req, httplib::Response& res) {
    Route r;
    {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
        return;
      }
      // The route is copied so that the lock is released before answering. A stall holding it
      // would block hits() and set() for its whole length.
      r = it->second;
    }
    switch (r.kind) {
      case Route::Kind::stall:
        std::this_thread::sleep_for(std::chrono::milliseconds(r.stall_ms));
        res.set_content("{}", "application/json");
        return;
      case Route::Kind::loop:
        res.status = 302;
        // The target is the same path, so a client that follows it comes back here and is counted
        // again.
        res.set_header("Location", req.path);
        return;
      case Route::Kind::body:
        res.status = r.status;
        res.set_content(r.body, "application/octet-stream");
        return;
    }
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
};

}  // namespace promo_test
