#pragma once
// The --config document: JSON that overrides settings (registered types' field values, service
// addresses, network state, test-ad fill). The engine applies a section named like a registered
// type to that type's components as scene files build them, and serves `Setting`s
// (engine/core/FieldOverrides.h); the service layer reads its own sections. Game code reads
// neither the document nor its sections.

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Config {
 public:
  // Reads the file; false, with one error line naming it, when it is missing or not a JSON object
  // (the configuration is then left as it was).
  static bool load(const std::filesystem::path& path);
  // Replaces the document (anything but an object counts as an empty one). Components built
  // afterwards get its values; every Setting reads it again at its next use.
  static void set(nlohmann::json doc);
  // The whole document (an empty object when none was given).
  static const nlohmann::json& get();
  // One top-level section, or an empty object.
  static const nlohmann::json& section(std::string_view name);
};

}  // namespace engine
