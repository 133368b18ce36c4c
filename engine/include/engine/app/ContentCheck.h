#pragma once
// Validates all content: every scene of the build list and every template in content/prefabs.

#include <string>
#include <vector>

namespace engine {

struct CheckReport {
  int scenes = 0;
  int templates = 0;
  std::vector<std::string> problems;
};

// Loads each file headless (nothing wakes) and collects every problem; call after types are registered.
CheckReport check_content();

}  // namespace engine
