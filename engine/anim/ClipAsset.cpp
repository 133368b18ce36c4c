/*
 * Turns content paths into shared, immutable animation clips. ClipAsset::load() and the field
 * reader both check the path first, then ask ClipLibrary::get(), which reads a file and afterwards
 * hands out the cached copy. The cache holds a reference of its own, so clips stay loaded until
 * release_unused() runs.
 */
#include "engine/anim/ClipAsset.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Project.h"

namespace engine {
namespace {

constinit PerRuntime<std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>> cache_value;

std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& cache() {
  return *cache_value;
}

}  // namespace

std::string ClipAsset::name() const { return std::filesystem::path(path).stem().string(); }

ClipAsset ClipAsset::load(std::string_view content_path) {
  ClipAsset a;
  a.path = std::string(content_path);
  std::string error;
  if (!check_content_path(content_path, error)) {
    log::errorf("Animation clip \"{}\": {}", content_path, error);
    // The path is kept without a clip, so callers can still name what failed.
    return a;
  }
  a.clip = ClipLibrary::get(Project::content_root() / content_path);
  return a;
}

std::shared_ptr<const AnimationClip> ClipLibrary::get(const std::filesystem::path& file, std::string* error) {
  // Normalised as text alone, so "clips/../clips/wave.json" and "clips/wave.json" share one entry.
  const std::string key = file.lexically_normal().string();
  auto& c = cache();
  if (const auto it = c.find(key); it != c.end()) return it->second;
  std::optional<AnimationClip> clip = AnimationClip::load(file, error);  // logs its own fault
  // A failure is not cached, so the next request reads the file again.
  if (!clip) return nullptr;
  auto shared = std::make_shared<const AnimationClip>(std::move(*clip));
  c.emplace(key, shared);
  return shared;
}

void ClipLibrary::release_unused() {
  // A count of 1 is the cache's own reference; an asset or player still holding the clip makes it
  // at least 2.
  std::erase_if(cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t ClipLibrary::size() { return cache().size(); }

bool FieldTraits<ClipAsset>::read(const Json& j, ClipAsset& v, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    v = ClipAsset{};
    return true;
  }
  if (!j.is_string()) {
    err = "expected the content path of a clip file, such as \"clips/wave.json\"";
    return false;
  }
  const std::string path = j.get<std::string>();
  if (path.empty()) {
    v = ClipAsset{};
    return true;
  }
  if (!ctx.check_asset(path, err)) return false;
  std::string why;
  auto clip = ClipLibrary::get(ctx.content_root() / path, &why);
  if (!clip) {
    err = why;
    return false;
  }
  // Written only once the clip has loaded, so a failed read leaves v as it was.
  v.path = path;
  v.clip = std::move(clip);
  return true;
}

}  // namespace engine
