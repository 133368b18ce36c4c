#pragma once
// The renderer the scene is drawn with, and where sprites come from.

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

// Sets the renderer scenes are drawn with (not owned; nullptr for none, e.g. --check). Sprites
// loaded before a renderer was set draw nothing with it: set it before scenes load.
void set_renderer(Renderer* renderer);
Renderer* renderer();
// The renderer's sprite cache, or without a renderer a cache that only reads files (native sizes
// and validation still work). Its content root follows Project::content_root().
TextureCache& textures();

}  // namespace engine::ui
