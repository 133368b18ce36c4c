#include "engine/app/Config.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

nlohmann::json& doc() {
  static nlohmann::json d = nlohmann::json::object();
  return d;
}

}  // namespace

bool Config::load(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    log::errorf("Cannot read the configuration {}; using defaults", path.string());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    auto j = nlohmann::json::parse(ss.str(), nullptr, true, true);
    if (!j.is_object()) throw std::runtime_error("the document is not a JSON object");
    doc() = std::move(j);
  } catch (const std::exception& e) {
    log::errorf("The configuration {} is malformed ({}); using defaults", path.string(), e.what());
    return false;
  }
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
