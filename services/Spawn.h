#pragma once
// Starting a helper program without a shell, and collecting it once it has ended.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace services {

// Starts `program` (looked up in PATH) with `args` as its arguments, each passed as one argument,
// stdin from /dev/null, stdout and stderr ours, no other descriptor of this process. Returns
// its process id, or nullopt with `error` set when it cannot start.
std::optional<pid_t> spawn_program(const std::string& program, const std::vector<std::string>& args,
                                   std::string* error = nullptr);

// Processes started by us that have not been collected yet; reap() collects those that ended.
class ChildReaper {
 public:
  void add(pid_t pid) { children_.push_back(pid); }
  void reap();
  std::size_t running() const { return children_.size(); }

 private:
  std::vector<pid_t> children_;
};

}  // namespace services
