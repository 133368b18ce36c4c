#include "engine/core/Project.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Settings {
  std::filesystem::path root = "content";
  std::vector<SceneEntry> scenes;
  std::set<std::string, std::less<>> tags{"Untagged", "MainCamera", "Respawn", "Finish", "EditorOnly", "Player", "GameController"};
  std::map<int, std::string> layers{{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
};

Settings& settings() {
  static Settings s;
  return s;
}

}  // namespace

bool Project::load(const std::filesystem::path& content_root) {
  Settings& s = settings();
  s.root = content_root;
  const auto path = content_root / "build.json";
  std::ifstream in(path);
  if (!in) {
    log::errorf("Cannot read {}: the scene list is empty", path.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto j = nlohmann::json::parse(text.str(), nullptr, true, true);
    s.scenes.clear();
    const auto scenes = j.value("scenes", nlohmann::json::array());
    for (const auto& e : scenes) {
      if (e.is_string()) s.scenes.push_back({e.get<std::string>(), "scenes/" + e.get<std::string>() + ".json"});
      else s.scenes.push_back({e.at("name").get<std::string>(), e.at("file").get<std::string>()});
    }
    const auto tags = j.value("tags", nlohmann::json::array());
    for (const auto& t : tags) s.tags.insert(t.get<std::string>());
    const auto layers = j.value("layers", nlohmann::json::object());
    for (const auto& [k, v] : layers.items()) {
      const int n = std::stoi(k);
      if (n >= 0 && n < 32) s.layers[n] = v.get<std::string>();
    }
  } catch (const std::exception& e) {
    log::errorf("{} is malformed: {}", path.string(), e.what());
    return false;
  }
  return true;
}

const std::filesystem::path& Project::content_root() { return settings().root; }
void Project::set_content_root(const std::filesystem::path& root) { settings().root = root; }
const std::vector<SceneEntry>& Project::scenes() { return settings().scenes; }

std::optional<int> Project::scene_index(std::string_view name) {
  const auto& list = settings().scenes;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

bool Project::is_known_tag(std::string_view tag) { return settings().tags.count(tag) > 0; }
void Project::add_tag(std::string tag) { settings().tags.insert(std::move(tag)); }

std::optional<int> Project::layer(std::string_view name) {
  for (const auto& [n, text] : settings().layers)
    if (text == name) return n;
  return std::nullopt;
}

std::string Project::layer_name(int layer) {
  auto it = settings().layers.find(layer);
  return it == settings().layers.end() ? std::string() : it->second;
}

int Project::layer_mask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (auto l = layer(n)) mask |= 1 << *l;
  return mask;
}

bool check_content_path(std::string_view relative, std::string& error) {
  const std::filesystem::path p(relative);
  if (relative.empty() || p.is_absolute()) {
    error = "asset path \"" + std::string(relative) + "\" must be relative to content/";
    return false;
  }
  for (const auto& part : p)
    if (part == "..") {
      error = "asset path \"" + std::string(relative) + "\" leaves content/";
      return false;
    }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(Project::content_root() / p, ec)) {
    error = "missing asset \"" + std::string(relative) + "\"";
    return false;
  }
  return true;
}

}  // namespace engine
