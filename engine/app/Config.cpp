#include "engine/app/Config.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

nlohmann::json& doc() {
  static nlohmann::json d = nlohmann::json::object();
  return d;
}

}  // namespace

bool Config::load(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log::errorf("Cannot read the configuration {}: no such file", path.string());
    return false;
  }
  std::string error;
  auto j = read_json_file(path, path.string(), error);
  if (j && !j->is_object()) error = path.string() + ": the document is not a JSON object";
  if (!j || !j->is_object()) {
    log::errorf("The configuration is malformed ({})", error);
    return false;
  }
  doc() = std::move(*j);
  return true;
}

void Config::set(nlohmann::json d) { doc() = d.is_object() ? std::move(d) : nlohmann::json::object(); }

const nlohmann::json& Config::get() { return doc(); }

const nlohmann::json& Config::section(std::string_view name) {
  static const nlohmann::json empty = nlohmann::json::object();
  auto it = doc().find(name);
  return it != doc().end() && it->is_object() ? *it : empty;
}

}  // namespace engine
