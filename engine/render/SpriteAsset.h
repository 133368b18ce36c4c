#pragma once
// What a Sprite handle points at: the picture's identity and source, never SDL objects
// (textures live in the cache, so a handle may outlive its renderer safely).

#include <cstdint>
#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace engine::render_detail {

enum class SpriteKind { svg, raster, dynamic };

struct SpriteAsset {
  std::string path;            // as asked for (or the dynamic sprite's name)
  std::filesystem::path file;  // resolved file; empty for dynamic sprites
  SpriteKind kind = SpriteKind::raster;
  bool ok = false;
  glm::vec2 native_size{0, 0};
  std::string svg;                // the document, kept to rasterise other sizes
  const void* owner = nullptr;    // the cache that made it
  std::uint32_t generation = 0;   // the cache's generation when made
  std::uint32_t slot = 0;         // where the cache keeps its textures
};

}  // namespace engine::render_detail
