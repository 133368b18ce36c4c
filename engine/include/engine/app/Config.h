#pragma once
// The --config document: JSON that overrides settings (hub field values, service addresses,
// network state, test-ad fill). Modules read their own section.

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Config {
 public:
  // Reads the file; false, with one error line naming it, when it is missing or not a JSON object
  // (the configuration is then left as it was).
  static bool load(const std::filesystem::path& path);
  static void set(nlohmann::json doc);
  // The whole document (an empty object when none was given).
  static const nlohmann::json& get();
  // One top-level section, or an empty object.
  static const nlohmann::json& section(std::string_view name);
};

}  // namespace engine
