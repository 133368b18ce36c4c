#pragma once
// A one-shot text download, polled from the main loop (no callbacks from other threads).

#include <functional>
#include <optional>
#include <string>

namespace services {

struct FetchResult {
  bool ok = false;
  std::string text;   // the body when ok
  std::string error;  // why not, when not ok
};

// Called once per frame until it returns the result.
using FetchPoll = std::function<std::optional<FetchResult>()>;
// Starts downloading `url` and returns its poll.
using Fetcher = std::function<FetchPoll(const std::string& url)>;

}  // namespace services
