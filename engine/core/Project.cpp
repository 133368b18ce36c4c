/*
 * Keeps the project's content root, scene list, tags and layers for the current runtime, and
 * answers lookups on them. Loading reads build.json under the root and merges it into the built-in
 * tags and layers. The path checks at the end decide whether an asset name refers to an existing
 * file inside the content root, following symbolic links.
 */
#include "engine/core/Project.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The initial values serve lookups before anything is loaded, and the tags and layers stay as a
// base that load() adds to.
struct Settings {
  std::filesystem::path root = "content";
  std::vector<SceneEntry> scenes;
  std::set<std::string, std::less<>> tags{"Untagged", "MainCamera", "Respawn", "Finish", "EditorOnly", "Player", "GameController"};
  std::map<int, std::string> layers{{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
};

constinit PerRuntime<Settings> settings_value;

Settings& settings() {
  return *settings_value;
}

}  // namespace

bool Project::load(const std::filesystem::path& content_root) {
  Settings& s = settings();
  // Set before the file is looked for, so the new root applies even when load() returns false.
  s.root = content_root;
  const auto path = content_root / "build.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log::errorf("Cannot read {}: the scene list is empty", path.string());
    return false;
  }
  std::string error;
  const auto parsed = read_json_file(path, path.string(), error);
  if (!parsed) {
    log::error(error);
    return false;
  }
  try {
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) throw std::runtime_error("the document is not a JSON object");
    // Scenes are replaced on each load, whereas tags are added to the existing set and layers
    // overwrite single numbers.
    s.scenes.clear();
    const auto scenes = j.value("scenes", nlohmann::json::array());
    for (const auto& e : scenes) {
      // A plain string is a short form: "intro" stands for the file scenes/intro.json. An object
      // must give both name and file, or at() throws and the document is reported as malformed.
      if (e.is_string()) s.scenes.push_back({e.get<std::string>(), "scenes/" + e.get<std::string>() + ".json"});
      else s.scenes.push_back({e.at("name").get<std::string>(), e.at("file").get<std::string>()});
    }
    const auto tags = j.value("tags", nlohmann::json::array());
    for (const auto& t : tags) s.tags.insert(t.get<std::string>());
    const auto layers = j.value("layers", nlohmann::json::object());
    for (const auto& [k, v] : layers.items()) {
      // A key that does not start with a number makes stoi throw, which ends the load through the
      // handler below. Numbers outside 0 to 31 are skipped, since a layer has to be a bit of the
      // mask.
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

// The index is the position in build.json's list; with a repeated name the first one is found.
std::optional<int> Project::scene_index(std::string_view name) {
  const auto& list = settings().scenes;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

bool Project::is_known_tag(std::string_view tag) { return settings().tags.count(tag) > 0; }
void Project::add_tag(std::string tag) { settings().tags.insert(std::move(tag)); }

// The map is ordered by number, so if two layers share a name the lower number is returned.
std::optional<int> Project::layer(std::string_view name) {
  for (const auto& [n, text] : settings().layers)
    if (text == name) return n;
  return std::nullopt;
}

std::string Project::layer_name(int layer) {
  auto it = settings().layers.find(layer);
  return it == settings().layers.end() ? std::string() : it->second;
}

// Sets a bit for each known name and ignores unknown ones: with the built-in layers, "Default" and
// "UI" give 1 | 32 = 33.
int Project::layer_mask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names)
    if (auto l = layer(n)) mask |= 1 << *l;
  return mask;
}

bool inside_folder(const std::filesystem::path& folder, const std::filesystem::path& file) {
  std::error_code ec;
  // Resolves links and dots in the part that exists, so the comparison is between real locations.
  // The file need not exist, and any error counts as outside.
  const auto root = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  const auto target = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  // Component by component, so "content-old/x" is not inside "content".
  auto r = root.begin(), t = target.begin();
  for (; r != root.end(); ++r, ++t) {
    if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator
    if (t == target.end() || *r != *t) return false;
  }
  return true;
}

bool check_content_path(std::string_view relative, std::string& error) {
  const std::filesystem::path p(relative);
  // A NUL byte is refused because system calls end a path there, so the file opened could differ
  // from the name that was checked.
  if (relative.empty() || p.is_absolute() || relative.find('\0') != std::string_view::npos) {
    error = "asset path \"" + std::string(relative) + "\" must be relative to content/";
    return false;
  }
  for (const auto& part : p)
    if (part == "..") {
      error = "asset path \"" + std::string(relative) + "\" leaves content/";
      return false;
    }
  std::error_code ec;
  // Comes before the link check so that an absent file is reported as missing; with the error
  // code, a failed lookup counts as missing instead of throwing.
  if (!std::filesystem::is_regular_file(Project::content_root() / p, ec)) {
    error = "missing asset \"" + std::string(relative) + "\"";
    return false;
  }
  // A symbolic link inside content/ may point anywhere: the file it reaches must be inside too.
  if (!inside_folder(Project::content_root(), Project::content_root() / p)) {
    error = "asset path \"" + std::string(relative) + "\" leaves content/ through a link";
    return false;
  }
  return true;
}

}  // namespace engine
