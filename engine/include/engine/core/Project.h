#pragma once
// Project settings read from content/build.json: the scene build list, tags and layer names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneEntry {
  std::string name;   // "main menu"
  std::string file;   // content-relative, "scenes/main_menu.json"
};

class Project {
 public:
  // Reads <content>/build.json; returns false (logged) when it is missing or malformed.
  static bool load(const std::filesystem::path& content_root);
  static const std::filesystem::path& content_root();
  static void set_content_root(const std::filesystem::path& root);

  static const std::vector<SceneEntry>& scenes();
  static std::optional<int> scene_index(std::string_view name);

  // "Untagged" and "MainCamera" are always known.
  static bool is_known_tag(std::string_view tag);
  static void add_tag(std::string tag);
  // Layer number for a name ("Ignore Raycast" -> 2), or nullopt.
  static std::optional<int> layer(std::string_view name);
  static std::string layer_name(int layer);
  static int layer_mask(std::initializer_list<std::string_view> names);
};

// Checks a content-relative path: no absolute path, no "..", exists under the content root and,
// once symbolic links are followed, is still inside it.
bool check_content_path(std::string_view relative, std::string& error);

// Whether `file` lies inside `folder` once both are resolved (links followed, "." and ".." gone).
bool inside_folder(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace engine
