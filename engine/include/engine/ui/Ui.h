#pragma once
// The scene-object layer of the presentation: registration and the per-frame work.

#include "engine/render/Renderer.h"

namespace engine::ui {

// Registers Camera, Canvas, Image, Text, SpriteRenderer, Button, ScrollRect and LayoutGroup (safe twice).
void register_all();
// Lays out groups and places screen-space canvases at their cameras; run before presses are
// tested and before drawing.
void prepare_frame();
// Draws one frame: cameras in depth order clear (or not), then their canvases and world sprites
// in sorting order; presents it.
void render_frame(Renderer& renderer);
// Starts rasterising on a worker, at their drawn sizes, the pictures of the scene just built (and
// of the persistent objects), so its first frame does not make them one after another. Nothing
// when frames are drawn on demand.
void prefetch_scene(Renderer& renderer);
// For a scene change: prefetch_scene, and every sprite texture the new scene does not draw first
// is freed before its first frame makes its own (so the scenes' pictures are not held together).
// Nothing when frames are drawn on demand.
void change_scene_pictures(Renderer& renderer);
// Rasterises ahead, a little each frame, the pictures of a loaded scene that waits to be shown.
void warm_held_scene(Renderer& renderer);

}  // namespace engine::ui
