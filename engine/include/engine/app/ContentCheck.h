#pragma once
// Validates all content: every scene of the build list and every template in content/prefabs.

#include <string>
#include <vector>

namespace engine {

struct CheckOptions {
  // Registered behaviours that some scene or template must hold. Looked for only when build.json
  // asks ("unplaced_behaviours": "report" lists the missing ones, "fail" also counts each as a
  // problem); content without that key (test fixtures holding a few types) is not asked.
  std::vector<std::string> must_be_placed;
};

struct CheckReport {
  int scenes = 0;
  int templates = 0;
  std::vector<std::string> problems;
  // One line for each behaviour of CheckOptions::must_be_placed that no scene or template holds,
  // in name order; with "fail" the same lines are among the problems.
  std::vector<std::string> unplaced;
  bool unplaced_fail = false;
};

// Loads each file headless (nothing wakes) and collects every problem; call after types are registered.
CheckReport check_content(const CheckOptions& options = {});

}  // namespace engine
