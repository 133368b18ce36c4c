#pragma once
// Animation clips named by content path in scene data ("clips/tea_pour.json"). A scene that names
// a missing or broken clip file fails to load with the clip's own error, so `playrooms --check`
// reports it. Clips are read once per file and shared; unload_unused_assets frees those that no
// component holds any more.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/core/FieldTraits.h"

namespace engine {

struct ClipAsset {
  std::string path;                           // content-relative; empty for no clip
  std::shared_ptr<const AnimationClip> clip;  // null when unset or unreadable

  // The clip's name: its file name without the extension ("tea_pour").
  std::string name() const;
  explicit operator bool() const { return clip != nullptr; }

  // The clip at a content-relative path, under the project's content folder. On failure an error
  // line (the clip's own) and an asset without a clip.
  static ClipAsset load(std::string_view content_path);
};

// The shared cache behind ClipAsset.
class ClipLibrary {
 public:
  // The clip in `file`, read once; nullptr with the error (also logged) when it cannot be used.
  static std::shared_ptr<const AnimationClip> get(const std::filesystem::path& file, std::string* error = nullptr);
  // Forgets clips that nothing else holds.
  static void release_unused();
  static std::size_t size();
};

template <>
struct FieldTraits<ClipAsset> {
  static std::string kind() { return "animation clip"; }
  static bool read(const Json& j, ClipAsset& v, LoadContext& ctx, std::string& err);
  static void copy(const ClipAsset& a, ClipAsset& b, const CopyContext&) { b = a; }
};

}  // namespace engine
