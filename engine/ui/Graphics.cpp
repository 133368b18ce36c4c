/*
 * Holds one renderer pointer per runtime and hands out the matching texture cache: the renderer's
 * own, or a fallback cache when no renderer is set.
 */
#include "engine/ui/Graphics.h"

#include "engine/core/Project.h"
#include "engine/core/Runtime.h"

namespace engine::ui {
namespace {

constinit PerRuntime<Renderer*> current_value{nullptr};

Renderer*& current() {
  return *current_value;
}

}  // namespace

void set_renderer(Renderer* renderer) { current() = renderer; }
Renderer* renderer() { return current(); }

TextureCache& textures() {
  static PerRuntime<TextureCache> files_only;  // never attached: reads files and sizes, makes no textures
  TextureCache& cache = current() ? current()->textures() : *files_only;
  // Compared on each call, so a project loaded later still moves the cache to its content root.
  if (cache.content_root() != Project::content_root()) cache.set_content_root(Project::content_root());
  return cache;
}

}  // namespace engine::ui
