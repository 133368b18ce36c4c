/*
 * Reads a JSON file into the configured document, which get and section then serve. A file that is
 * missing, malformed or not an object is logged, and the document already set stays.
 */
#include "engine/app/Config.h"

#include "engine/core/FieldOverrides.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {

bool Config::load(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log::errorf("Cannot read the configuration {}: no such file", path.string());
    return false;
  }
  std::string error;
  auto j = read_json_file(path, path.string(), error);
  // A document that parsed but is not an object has no reader's error, so its text is made here.
  if (j && !j->is_object()) error = path.string() + ": the document is not a JSON object";
  if (!j || !j->is_object()) {
    log::errorf("The configuration is malformed ({})", error);
    return false;
  }
  set_configured_document(std::move(*j));
  return true;
}

void Config::set(nlohmann::json d) { set_configured_document(std::move(d)); }

const nlohmann::json& Config::get() { return configured_document(); }

const nlohmann::json& Config::section(std::string_view name) { return configured_section(name); }

}  // namespace engine
